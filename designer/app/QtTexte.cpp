/*
 * Converts Windows-1252 byte strings to Qt strings and back by way of UTF-8.
 */
#include "QtTexte.h"

#include "platform/text/CodePage.h"

QString Q(const std::string& cp1252)
{
    return QString::fromStdString(ravlin::text::cp1252ToUtf8(cp1252));
}

std::string CP(const QString& texte)
{
    return ravlin::text::utf8ToCp1252(texte.toStdString());
}
