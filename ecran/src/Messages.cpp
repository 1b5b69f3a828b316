/*
 * Formats a library message as one stderr line: an optional "[!] " or "[i] " tag, then the title
 * and ": " when a title is present, then the text, each passed through text::cp1252ToUtf8.
 */
#include "ecran/Messages.h"

#include <cstdio>

#include "platform/text/CodePage.h"

namespace ravlin::ecran {

void writeMessageToStderr(const LibraryMessage& message) {
    const char* icon = message.icon == MessageIcon::Exclamation   ? "[!] "
                       : message.icon == MessageIcon::Information ? "[i] "
                                                                  : "";
    std::string line = icon;
    if (!message.title.empty()) line += text::cp1252ToUtf8(message.title) + ": ";
    line += text::cp1252ToUtf8(message.text);
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace ravlin::ecran
