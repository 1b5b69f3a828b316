#pragma once
// Text files the programs read whole: language tables, profiles, network files. Real ones are a
// few kilobytes; anything past the cap is refused before it is read, so a stray large file costs
// neither memory nor time.
#include <cstddef>
#include <string>

#include "platform/files/RegularFile.h"

namespace ravlin::platform {

inline constexpr std::size_t kMaxTextFileBytes = 4u * 1024u * 1024u;

// Reads the regular file at path into bytes. False, bytes empty and the reason in *error when the
// file is missing, not a regular file, larger than kMaxTextFileBytes, or cannot be read.
bool readTextFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

}  // namespace ravlin::platform
