#pragma once
// The reasons that end a failed file operation's message, as the C library and the file readers
// word them in English, with their French wording. The programs give a message in the interface
// language by replacing each English reason it holds.
#include <span>
#include <string>
#include <string_view>

namespace ravlin::text {

struct SystemReason {
    std::string_view english;
    std::string_view french;  // Windows-1252
};

std::span<const SystemReason> systemReasons();

// The message with every English reason it holds replaced by its French wording. The message and
// the result are byte strings; the reasons are ASCII in English, Windows-1252 in French.
std::string systemReasonsInFrench(std::string_view message);

}  // namespace ravlin::text
