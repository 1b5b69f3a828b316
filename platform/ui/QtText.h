#pragma once
// The core's Windows-1252 texts to Qt's strings and back, at the edge where widgets show them.
#include <QString>
#include <string>
#include <string_view>

#include "platform/text/CodePage.h"

namespace ravlin::platform {

inline QString fromCp1252(std::string_view cp1252)
{
    return QString::fromStdString(text::cp1252ToUtf8(cp1252));
}

inline std::string toCp1252(const QString& texte) { return text::utf8ToCp1252(texte.toStdString()); }

}  // namespace ravlin::platform
