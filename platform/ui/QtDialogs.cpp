/*
 * Implements the Dialogs service with Qt's standard modal dialogs. Each public method picks its
 * owner with askingWindow, runs the dialog through execAbove so that it joins the topmost band
 * when another visible topmost window of the program exists, and maps the result back to the
 * service's types. MsgButtons and MsgIcon become Qt's button sets and icons, and Qt's returned
 * button becomes a MsgAnswer. A rejected dialog or an empty file selection becomes nullopt.
 */
#include "platform/ui/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/ui/WindowHelpers.h"

namespace ravlin::platform {

namespace {

// The return after the switch is reached only for a value outside the enum.
QMessageBox::StandardButtons qtButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// The default button is the first of the set, so Enter answers Ok, Yes, Retry or Abort.
QMessageBox::StandardButton firstButton(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return QMessageBox::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return QMessageBox::Yes;
    case MsgButtons::RetryCancel: return QMessageBox::Retry;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// exec() on a QMessageBox returns the clicked standard button as an int, which is compared here
// against Qt's enum values.
MsgAnswer fromQt(int button, MsgButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    case QMessageBox::Abort: return MsgAnswer::Abort;
    case QMessageBox::Ignore: return MsgAnswer::Ignore;
    default: break;
    }
    // Closed without a button.
    switch (buttons) {
    // Each set gets an answer it offers: Ok alone gives Ok, YesNo gives No, AbortRetryIgnore gives
    // Abort, and the remaining sets all contain Cancel.
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    default: return MsgAnswer::Cancel;
    }
}

// Strips any number of leading '*' and '.': "*.txt" and "..txt" both give "txt".
QString suffixOf(const QString& extension)
{
    QString s = extension;
    while (s.startsWith(QLatin1Char('*')) || s.startsWith(QLatin1Char('.'))) s.remove(0, 1);
    return s;
}

// The window a question comes from: the program's active window while it is shown, else the
// dialogs' owner. The dialog opens transient for it.
QWidget* askingWindow(QWidget* owner)
{
    QWidget* active = QApplication::activeWindow();
    // A minimised or hidden active window would make the dialog open out of sight; parent_ is a
    // QPointer, so a destroyed owner yields null and the dialog opens without one.
    return active && active->isVisible() && !active->isMinimized() ? active : owner;
}

// Never beneath one of the program's topmost windows, where it would block the program unseen.
int execAbove(QDialog& dialog)
{
    keepAboveTopmost(dialog);
    return dialog.exec();
}

std::optional<QString> runFileDialog(QWidget* parent, const FileDialogOptions& o, bool save)
{
    QFileDialog dialog(parent, o.title, o.initialDir);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt asks before overwriting by default; that check is dropped only when the options turn it
    // off.
    if (save && !o.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString filter = qtFilterFromVb(o.filter);
    // The converted filter holds several filters joined by ";;", and each becomes its own entry;
    // an empty result leaves Qt's default filter.
    if (!filter.isEmpty()) dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    if (!o.defaultExtension.isEmpty()) dialog.setDefaultSuffix(suffixOf(o.defaultExtension));
    if (!o.initialFile.isEmpty()) dialog.selectFile(o.initialFile);
    if (execAbove(dialog) != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no selected file is treated like a cancel.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.front();
}

}  // namespace

MsgAnswer QtDialogs::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                const QString& title)
{
    QMessageBox box(qtIcon(icon), title, text, qtButtons(buttons), askingWindow(parent_));
    // firstButton must be one of the set, which holds for every case of both switches.
    box.setDefaultButton(firstButton(buttons));
    return fromQt(execAbove(box), buttons);
}

std::optional<QString> QtDialogs::inputBox(const QString& prompt, const QString& title,
                                           const QString& defaultText)
{
    QInputDialog dialog(askingWindow(parent_));
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    if (execAbove(dialog) != QDialog::Accepted) return std::nullopt;
    // Accepting with an empty field gives an empty string, distinct from nullopt on cancel.
    return dialog.textValue();
}

std::optional<QString> QtDialogs::openFile(const FileDialogOptions& options)
{
    return runFileDialog(askingWindow(parent_), options, false);
}

std::optional<QString> QtDialogs::saveFile(const FileDialogOptions& options)
{
    return runFileDialog(askingWindow(parent_), options, true);
}

bool QtDialogs::printDialog(QPrinter& printer, const QString& title)
{
    // The dialog edits the caller's printer in place, so after acceptance it carries the chosen
    // device and settings.
    QPrintDialog dialog(&printer, askingWindow(parent_));
    if (!title.isEmpty()) dialog.setWindowTitle(title);
    return execAbove(dialog) == QDialog::Accepted;
}

// The form comes with its owner.
int QtDialogs::showModal(QDialog& form) { return execAbove(form); }

}  // namespace ravlin::platform
