#pragma once
// Windows-1252 texts of the core to Qt strings and back; paths stay UTF-8.
#include <QString>
#include <string>

#include "platform/ui/QtText.h"

inline QString Q(const std::string& cp1252) { return ravlin::platform::fromCp1252(cp1252); }
inline std::string CP(const QString& texte) { return ravlin::platform::toCp1252(texte); }
