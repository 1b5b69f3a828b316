#pragma once
// Test double of the dialogs service: answers each question from a queue, in order, and records
// every question. Asked with an empty queue, or given a queued answer of the wrong kind (a file
// name for a message box, "Yes" for an OK box...), it throws ScriptedDialogsError, which fails
// the test at once instead of blocking it.

#include "platform/ui/Dialogs.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

namespace ravlin::platform {

enum class DialogKind { MessageBox, InputBox, OpenFile, SaveFile, Print, Modal };

const char* dialogKindName(DialogKind kind);

struct DialogQuestion {
    DialogKind kind = DialogKind::MessageBox;
    QString text;         // message text, input prompt; the form's class name for Modal
    QString title;        // box title, dialog title; the form's window title for Modal
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    QString defaultText;  // input boxes
    FileDialogOptions file;  // file dialogs
};

class ScriptedDialogsError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ScriptedDialogs : public Dialogs {
public:
    // What a modal form does in a test: act on the form (fill it, click its buttons, which
    // typically call accept()/reject()) and return the result exec() would have returned.
    using ModalScript = std::function<int(QDialog&)>;

    ScriptedDialogs() = default;
    ~ScriptedDialogs() override = default;

    // Queue answers (each is used by the next question of its kind, in order).
    ScriptedDialogs& answer(MsgAnswer button);           // message box
    ScriptedDialogs& answerText(const QString& text);    // input box, OK with this text
    ScriptedDialogs& answerFile(const QString& path);    // open/save dialog, this path
    ScriptedDialogs& answerCancel();                     // input box, file or print dialog cancelled
    ScriptedDialogs& answerPrint(bool accepted = true);  // print dialog
    ScriptedDialogs& answerModal(ModalScript script);    // modal form
    // Modal form: returns this result without touching the form.
    ScriptedDialogs& answerModal(int result);

    const std::vector<DialogQuestion>& questions() const { return questions_; }
    const DialogQuestion& lastQuestion() const;  // throws when none was asked
    std::size_t questionCount() const { return questions_.size(); }
    std::size_t pendingAnswers() const { return queue_.size(); }
    void clear();  // forgets questions and queued answers

    // Same defaults as Dialogs, so calls on the concrete type read alike.
    MsgAnswer messageBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                         MsgIcon icon = MsgIcon::None, const QString& title = {}) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title = {},
                                    const QString& defaultText = {}) override;
    std::optional<QString> openFile(const FileDialogOptions& options) override;
    std::optional<QString> saveFile(const FileDialogOptions& options) override;
    bool printDialog(QPrinter& printer, const QString& title = {}) override;
    int showModal(QDialog& form) override;

private:
    enum class AnswerKind { Button, Text, File, Cancel, Print, Modal };
    struct Answer {
        AnswerKind kind;
        MsgAnswer button = MsgAnswer::Ok;
        QString text;
        bool accepted = false;
        ModalScript script;
    };
    Answer take(const DialogQuestion& question);
    // An open or save dialog: the scripted path, or nothing when cancelled.
    std::optional<QString> askFile(DialogKind kind, const FileDialogOptions& options);
    std::deque<Answer> queue_;
    std::vector<DialogQuestion> questions_;
};

// True when the box with these buttons offers this answer.
bool buttonsOffer(MsgButtons buttons, MsgAnswer answer);

}  // namespace ravlin::platform
