#pragma once
// The core's Windows-1252 texts to Qt's strings and back, at the edge where widgets show them.
#include <QString>
#include <string>
#include <string_view>

#include "platform/text/CodePage.h"
#include "platform/text/SystemReasons.h"

namespace ravlin::platform {

inline QString fromCp1252(std::string_view cp1252)
{
    return QString::fromStdString(text::cp1252ToUtf8(cp1252));
}

inline std::string toCp1252(const QString& texte) { return text::utf8ToCp1252(texte.toStdString()); }

// A message whose system reasons are given in the interface language: French when french is set.
inline QString reasonsInLanguage(QString message, bool french)
{
    if (!french) return message;
    for (const auto& r : text::systemReasons())
        message.replace(QLatin1String(r.english.data(), static_cast<qsizetype>(r.english.size())),
                        fromCp1252(r.french));
    return message;
}

}  // namespace ravlin::platform
