#pragma once
// The header of a .ecr screen file, read without messages, for callers that check a file
// before they read it (the designer's Open, the runtime controls' "#" and version >= 7 rule).
#include <cstdint>
#include <string>

namespace ravlin::ecran {

struct EcrHeader {
    enum class Status {
        Ok,        // marker "#" or "@", version and count below are valid
        Empty,     // length 0
        NotAFile,  // exists but is no ordinary file (folder, device, pipe)
        NotEcr,    // first byte neither "#" nor "@"
        Error,     // cannot be opened or read, or shorter than the 5-byte header; see description
    };
    Status status = Status::Error;
    char marker = 0;
    std::int16_t version = 0;
    std::int16_t count = 0;
    // For Error: what went wrong ("File not found", ...); for NotAFile: what the name is ("is a
    // folder, not a regular file", ...).
    std::string description;
};

EcrHeader readEcrHeader(const std::string& path);

}  // namespace ravlin::ecran
