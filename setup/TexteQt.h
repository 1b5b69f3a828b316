#pragma once
// Windows-1252 texts of the core to Qt strings and back; paths stay UTF-8.
#include <QString>
#include <string>

#include "platform/text/CodePage.h"

inline QString Q(const std::string& cp1252)
{
    return QString::fromStdString(ravlin::text::cp1252ToUtf8(cp1252));
}
inline std::string CP(const QString& texte) { return ravlin::text::utf8ToCp1252(texte.toStdString()); }
