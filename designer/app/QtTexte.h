#pragma once
#include <QString>
#include <string>

#include "platform/ui/QtText.h"

// Windows-1252 texts of the core to Qt's strings and back.
inline QString Q(const std::string& cp1252) { return ravlin::platform::fromCp1252(cp1252); }
inline std::string CP(const QString& texte) { return ravlin::platform::toCp1252(texte); }
// Paths and other UTF-8 byte strings.
inline QString QU(const std::string& utf8) { return QString::fromStdString(utf8); }
inline std::string U(const QString& texte) { return texte.toStdString(); }

// A message whose system reasons are given in the interface language ("French" or not).
inline QString RaisonsSelonLangue(const std::string& sLangue, const QString& message)
{
    return ravlin::platform::reasonsInLanguage(message, sLangue == "French");
}

// The title of the designer's own messages.
inline const char* const kTitreProgramme = "Generator";
