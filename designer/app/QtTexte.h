#pragma once
#include <QString>
#include <string>

// Windows-1252 texts of the core to Qt's strings and back.
QString Q(const std::string& cp1252);
std::string CP(const QString& texte);
// Paths and other UTF-8 byte strings.
inline QString QU(const std::string& utf8) { return QString::fromStdString(utf8); }
inline std::string U(const QString& texte) { return texte.toStdString(); }

// The title of the designer's own messages.
inline const char* const kTitreProgramme = "Generator";
