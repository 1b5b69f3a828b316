#pragma once
// The About boxes' System Info button: starts the system-information program that the
// registry-style settings name.
#include <QString>
#include <string>

namespace ravlin::platform {

class Dialogs;
class Settings;

// The value of a registry-style key; false and "" when it is absent or empty.
bool GetKeyValue(const Settings& reglages, const std::string& cle, const std::string& nom,
                 std::string& valeur);

// Starts the program named by "SOFTWARE\Microsoft\Shared Tools\MSINFO" PATH, else MSINFO32.EXE
// in the folder named by "SOFTWARE\Microsoft\Shared Tools Location" MSINFO. When neither can be
// started, shows failureText in a message box with an OK button and the given title.
void StartSysInfo(const Settings& reglages, Dialogs& dialogues, const QString& failureText,
                  const QString& title);

}  // namespace ravlin::platform
