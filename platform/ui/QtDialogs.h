#pragma once
// The dialogs service on Qt's standard dialogs.

#include "platform/ui/Dialogs.h"

#include <QPointer>
#include <QWidget>

namespace ravlin::platform {

class QtDialogs : public Dialogs {
public:
    // parent: owner of the dialogs while no window of the program is active (may be null; may
    // be changed later, e.g. to the main window).
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    QWidget* parent() const { return parent_; }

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
    QPointer<QWidget> parent_;
};

}  // namespace ravlin::platform
