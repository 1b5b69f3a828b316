/*
 * Starts the system-information program from paths read through Settings, and reports failure
 * through the Dialogs service. GetKeyValue treats an empty value as absent. StartSysInfo uses the
 * path under the first key, and only when that is empty does it read a folder under the second key
 * and take MSINFO32.EXE there if the file exists.
 */
#include "platform/ui/SysInfo.h"

#include <QProcess>
#include <filesystem>

#include "platform/settings/Settings.h"
#include "platform/ui/Dialogs.h"

namespace ravlin::platform {

bool GetKeyValue(const Settings& reglages, const std::string& cle, const std::string& nom,
                 std::string& valeur)
{
    valeur = reglages.getRegistryString(cle, nom);
    return !valeur.empty();
}

void StartSysInfo(const Settings& reglages, Dialogs& dialogues, const QString& failureText,
                  const QString& title)
{
    std::string programme;
    std::string dossier;
    if (!GetKeyValue(reglages, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", programme) &&
        GetKeyValue(reglages, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", dossier)) {
        std::error_code ec;
        const auto candidat = std::filesystem::path(dossier) / "MSINFO32.EXE";
        // An error in the check counts as no file, leaving programme empty.
        if (std::filesystem::is_regular_file(candidat, ec)) programme = candidat.string();
    }
    // The program is started as given, never through a shell.
    if (programme.empty() || !QProcess::startDetached(QString::fromStdString(programme), {}))
        dialogues.messageBox(failureText, MsgButtons::Ok, MsgIcon::None, title);
}

}  // namespace ravlin::platform
