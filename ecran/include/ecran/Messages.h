#pragma once
// How the library reports to its host: the host installs a sink for messages (the designer
// shows a message box, the runtime controls trace them) and, optionally, an event pass that
// the file reader calls once per record so the host's windows stay responsive.
#include <functional>
#include <string>

namespace ravlin::ecran {

enum class MessageIcon { None, Exclamation, Information };

struct LibraryMessage {
    std::string text;    // Windows-1252, exactly the library's wording
    MessageIcon icon = MessageIcon::None;
    std::string title;   // empty: the host's own title
};

using MessageSink = std::function<void(const LibraryMessage&)>;
using EventPass = std::function<void()>;

// The default sink: one line on standard error, converted to UTF-8.
void writeMessageToStderr(const LibraryMessage& message);

}  // namespace ravlin::ecran
