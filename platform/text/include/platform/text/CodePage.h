#pragma once
// Windows-1252 byte strings (the core's texts) to and from UTF-8 (Qt widgets, generated sources).
#include <string>
#include <string_view>

namespace ravlin::text {

// Every byte maps to one code point; the five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as Windows does.
std::string cp1252ToUtf8(std::string_view cp1252);

// Code points without a Windows-1252 byte, and malformed UTF-8 sequences, become `replacement`
// (one byte per bad sequence or code point).
std::string utf8ToCp1252(std::string_view utf8, char replacement = '?');

// The Unicode code point of one Windows-1252 byte.
char32_t cp1252ToUnicode(unsigned char byte);

}  // namespace ravlin::text
