#include <QApplication>

#include "CUploadDlg.h"
#include "platform/files/FileSizeLimit.h"
#include "platform/settings/Settings.h"
#include "platform/ui/QtDialogs.h"

namespace {

// The application object of the uploader: the program lives as long as its main dialog.
class CUploaderApp {
public:
    int InitInstance()
    {
        const auto settings = ravlin::platform::Settings::forUser();
        ravlin::platform::QtDialogs dialogs;
        CUploadDlg dialog(dialogs, settings);
        dialogs.setParent(&dialog);
        dialog.exec();
        return 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    ravlin::platform::ignoreFileSizeLimitSignal();
    QApplication application(argc, argv);
    // No display name: the window system would append it to every caption.
    QApplication::setApplicationName(QStringLiteral("Marup"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.1"));
    CUploaderApp theApp;
    return theApp.InitInstance();
}
