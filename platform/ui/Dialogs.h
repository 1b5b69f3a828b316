#pragma once
// The dialogs service: every modal interaction of a program goes through one of these calls.
// Programs use QtDialogs; tests use ScriptedDialogs, which answers from a queue and records
// every question, so no test ever waits for a user.

#include <QString>
#include <optional>

class QDialog;
class QPrinter;

namespace ravlin::platform {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// Open / save dialogs. filter is in VB form: "Text (*.txt)|*.txt|All (*.*)|*.*"
// (description|patterns pairs; patterns separated by ";").
struct FileDialogOptions {
    QString title;
    QString filter;
    QString initialDir;
    QString initialFile;
    QString defaultExtension;  // added to a typed name without extension ("ecr" or "*.ecr")
    bool confirmOverwrite = true;  // save dialogs only
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Message box; the answer is the button pressed (closing the box gives Cancel where the box
    // has one, else the only / "No" button, as the platform's boxes do).
    virtual MsgAnswer messageBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                                 MsgIcon icon = MsgIcon::None, const QString& title = {}) = 0;
    // Input box; std::nullopt when cancelled. (VB's InputBox gives "" on Cancel: callers that
    // want that write value_or(QString()).)
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title = {},
                                            const QString& defaultText = {}) = 0;
    // File dialogs: the chosen path, or std::nullopt when cancelled.
    virtual std::optional<QString> openFile(const FileDialogOptions& options) = 0;
    virtual std::optional<QString> saveFile(const FileDialogOptions& options) = 0;
    // Print dialog on the given printer; true when the user confirmed (the printer then holds
    // the choices), false when cancelled.
    virtual bool printDialog(QPrinter& printer, const QString& title = {}) = 0;
    // Shows a form modally and returns its result (QDialog::Accepted / Rejected or done(n)).
    virtual int showModal(QDialog& form) = 0;
};

// Splits a VB filter ("Text (*.txt)|*.txt") into Qt's form ("Text (*.txt);;...").
// Pairs whose description lacks the patterns get them added in parentheses.
QString qtFilterFromVb(const QString& vbFilter);

}  // namespace ravlin::platform
