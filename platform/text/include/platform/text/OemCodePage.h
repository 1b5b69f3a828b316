#pragma once
// The OEM character set of the terminals' text modes (code page 850) to and from the core's
// Windows-1252, as the system's character-set conversions did: a character without a match in
// the target set becomes '?'. Conversion stops at the first zero byte, like the C-string
// conversions it stands in for; the rest of the output is zeros of the same length.
#include <string>
#include <string_view>

namespace ravlin::text {

std::string cp1252ToOem(std::string_view cp1252);
std::string oemToCp1252(std::string_view oem);

}  // namespace ravlin::text
