#pragma once
// Files opened by a name a program was given or that sits in a shared folder. Only regular files
// are read or written; the open never blocks (a FIFO of that name would hold it until a peer
// came), and a file the program writes itself is never reached through a symbolic link, so a
// link planted in its place cannot turn a log line into a write to another file.
#include <string>
#include <string_view>
#include <sys/types.h>

namespace ravlin::platform {

// What a name that is no regular file names, as the reason of a refusal: "is a folder, not a
// regular file", "is a named pipe (FIFO), not a regular file", ...
std::string notRegularReason(mode_t mode);

// Opens the regular file at path for reading; -1 and "<path>: reason" in *error when it is
// missing or not a regular file. A FIFO or a device of that name neither blocks the open nor is read.
int openRegularFile(const std::string& path, std::string* error = nullptr);

enum class WriteStart { AtEnd, Emptied };

// Opens the regular file at path for writing at its end; Emptied cuts it to nothing first. A
// missing file is created with 0666 less the umask. A symbolic link of that name is refused, and
// so is anything else that is not a regular file, without blocking: -1 and "<path>: reason" in
// *error.
int openRegularFileForWriting(const std::string& path, WriteStart start, std::string* error = nullptr);

// One whole write through openRegularFileForWriting (a log line, a trace line).
bool appendToFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);
// Empties the file at path, creating it when missing.
bool emptyFile(const std::string& path, std::string* error = nullptr);

}  // namespace ravlin::platform
