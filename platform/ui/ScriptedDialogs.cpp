/*
 * Implements the Dialogs service for tests from a FIFO of prepared answers. The answer methods
 * append to queue_ and return *this so calls chain. Each dialog method builds a DialogQuestion and
 * passes it to take, which records it in questions_, pops the front answer, and throws
 * ScriptedDialogsError when the queue is empty or the answer's kind does not fit. The dialog
 * method then reads the field its kind uses: button, text, accepted or script.
 */
#include "platform/ui/ScriptedDialogs.h"

#include <QDialog>
#include <QMetaObject>

namespace ravlin::platform {

// These names appear only in the error messages built by take.
const char* dialogKindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::MessageBox: return "message box";
    case DialogKind::InputBox: return "input box";
    case DialogKind::OpenFile: return "open-file dialog";
    case DialogKind::SaveFile: return "save-file dialog";
    case DialogKind::Print: return "print dialog";
    case DialogKind::Modal: return "modal form";
    }
    return "dialog";
}

// take uses this to refuse an answer the box does not show, e.g. Yes for an OkCancel box.
bool buttonsOffer(MsgButtons buttons, MsgAnswer answer)
{
    switch (buttons) {
    case MsgButtons::Ok: return answer == MsgAnswer::Ok;
    case MsgButtons::OkCancel: return answer == MsgAnswer::Ok || answer == MsgAnswer::Cancel;
    case MsgButtons::YesNo: return answer == MsgAnswer::Yes || answer == MsgAnswer::No;
    case MsgButtons::YesNoCancel:
        return answer == MsgAnswer::Yes || answer == MsgAnswer::No || answer == MsgAnswer::Cancel;
    case MsgButtons::RetryCancel: return answer == MsgAnswer::Retry || answer == MsgAnswer::Cancel;
    case MsgButtons::AbortRetryIgnore:
        return answer == MsgAnswer::Abort || answer == MsgAnswer::Retry ||
               answer == MsgAnswer::Ignore;
    }
    return false;
}

ScriptedDialogs& ScriptedDialogs::answer(MsgAnswer button)
{
    queue_.push_back(Answer{AnswerKind::Button, button, {}, false, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerText(const QString& text)
{
    // Text and File answers set accepted, but only text is read for them.
    queue_.push_back(Answer{AnswerKind::Text, MsgAnswer::Ok, text, true, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerFile(const QString& path)
{
    queue_.push_back(Answer{AnswerKind::File, MsgAnswer::Ok, path, true, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerCancel()
{
    // This answer serves input, file and print dialogs only; a message box refuses it because its
    // kind is not Button, so use answer(MsgAnswer::Cancel) there.
    queue_.push_back(Answer{AnswerKind::Cancel, MsgAnswer::Cancel, {}, false, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerPrint(bool accepted)
{
    queue_.push_back(Answer{AnswerKind::Print, MsgAnswer::Ok, {}, accepted, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerModal(ModalScript script)
{
    queue_.push_back(Answer{AnswerKind::Modal, MsgAnswer::Ok, {}, true, std::move(script)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerModal(int result)
{
    // The lambda captures result by value and ignores the form, so the form's own state is never
    // changed.
    return answerModal([result](QDialog&) { return result; });
}

const DialogQuestion& ScriptedDialogs::lastQuestion() const
{
    if (questions_.empty()) throw ScriptedDialogsError("ScriptedDialogs: no question was asked");
    return questions_.back();
}

void ScriptedDialogs::clear()
{
    // Both lists are emptied together, so a test can reuse the object from a clean start.
    queue_.clear();
    questions_.clear();
}

ScriptedDialogs::Answer ScriptedDialogs::take(const DialogQuestion& question)
{
    // The question is recorded before any check, so even a question that throws shows up in
    // questions().
    questions_.push_back(question);
    // For example: message box "Save": "Quit now?", which names the failing question in the error.
    const std::string what = std::string(dialogKindName(question.kind)) + " \"" +
                             question.title.toStdString() + "\": \"" +
                             question.text.toStdString() + "\"";
    if (queue_.empty())
        throw ScriptedDialogsError("ScriptedDialogs: no answer queued for " + what);
    Answer a = std::move(queue_.front());
    // The answer is popped before the fit check, so an answer that does not fit is gone from the
    // queue when the error is thrown.
    queue_.pop_front();

    bool fits = false;
    switch (question.kind) {
    case DialogKind::MessageBox:
        fits = a.kind == AnswerKind::Button && buttonsOffer(question.buttons, a.button);
        break;
    case DialogKind::InputBox: fits = a.kind == AnswerKind::Text || a.kind == AnswerKind::Cancel; break;
    case DialogKind::OpenFile:
    case DialogKind::SaveFile: fits = a.kind == AnswerKind::File || a.kind == AnswerKind::Cancel; break;
    // A Cancel answer fits a print dialog because its accepted flag is false, so printDialog
    // returns false.
    case DialogKind::Print: fits = a.kind == AnswerKind::Print || a.kind == AnswerKind::Cancel; break;
    // A modal form takes only a Modal answer; there is no scripted cancel for it.
    case DialogKind::Modal: fits = a.kind == AnswerKind::Modal; break;
    }
    if (!fits)
        throw ScriptedDialogsError("ScriptedDialogs: the next queued answer does not fit the " +
                                   what);
    return a;
}

MsgAnswer ScriptedDialogs::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                      const QString& title)
{
    DialogQuestion q;
    q.kind = DialogKind::MessageBox;
    q.text = text;
    q.title = title;
    q.buttons = buttons;
    q.icon = icon;
    return take(q).button;
}

std::optional<QString> ScriptedDialogs::inputBox(const QString& prompt, const QString& title,
                                                 const QString& defaultText)
{
    DialogQuestion q;
    q.kind = DialogKind::InputBox;
    q.text = prompt;
    q.title = title;
    q.defaultText = defaultText;
    const Answer a = take(q);
    // Only Text or Cancel answers reach here, since take refused any other kind.
    if (a.kind == AnswerKind::Cancel) return std::nullopt;
    return a.text;
}

std::optional<QString> ScriptedDialogs::openFile(const FileDialogOptions& options)
{
    return askFile(DialogKind::OpenFile, options);
}

std::optional<QString> ScriptedDialogs::saveFile(const FileDialogOptions& options)
{
    return askFile(DialogKind::SaveFile, options);
}

std::optional<QString> ScriptedDialogs::askFile(DialogKind kind, const FileDialogOptions& options)
{
    DialogQuestion q;
    q.kind = kind;
    q.title = options.title;
    q.file = options;
    const Answer a = take(q);
    if (a.kind == AnswerKind::Cancel) return std::nullopt;
    return a.text;
}

// The printer is left untouched; only the title is recorded.
bool ScriptedDialogs::printDialog(QPrinter&, const QString& title)
{
    DialogQuestion q;
    q.kind = DialogKind::Print;
    q.title = title;
    return take(q).accepted;
}

int ScriptedDialogs::showModal(QDialog& form)
{
    DialogQuestion q;
    q.kind = DialogKind::Modal;
    // metaObject gives the dynamic class of the form, so a Q_OBJECT subclass reports its own name.
    q.text = QString::fromLatin1(form.metaObject()->className());
    q.title = form.windowTitle();
    Answer a = take(q);
    // An empty script, for example a default-constructed function passed to answerModal, yields
    // Rejected instead of a call.
    return a.script ? a.script(form) : QDialog::Rejected;
}

}  // namespace ravlin::platform
