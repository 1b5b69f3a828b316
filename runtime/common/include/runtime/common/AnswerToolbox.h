#pragma once
// Frames that the controls answer with, built by the screen library.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ecran/cEcran.h"
#include "runtime/common/AnswerLines.h"
#include "runtime/common/ScreenSet.h"

namespace ravlin::runtime {

// A screen without keys or input showing lines 1..nLines of the store from column 0, each cut
// to 16 characters, blanks kept. The model code decides how many lines the frame carries.
std::optional<std::string> BuildFreeTextScreen(const AnswerLines& lines, int nLines, std::int16_t model);

// The diagnostic screen: title, "iScreen:" n, "iMode :" n, "sData : " data.
std::optional<std::string> BuildScreenNotDefined(std::string_view title, std::int32_t screen, std::int32_t mode,
                                                 std::string_view data);

// Screen `e` with fields 1..nFields from the lines and the default input; afterwards the lines
// are emptied and the screen keeps no host data.
std::optional<std::string> BuildScreenAnswer(ecran::cEcran& e, AnswerLines& lines, int nFields);

// The frame of screen `target` when key `key` of screen `currentScreen` leads there, "" when
// the key goes to the host (no target, unknown key, screen or target outside the file).
std::string KeyToScreen(ScreenSet& screens, std::string_view key, std::int16_t currentScreen,
                        std::int16_t& nextScreen);

}  // namespace ravlin::runtime
