#pragma once
#include <array>
#include <string>

#include "runtime/common/RuntimeTypes.h"

namespace ravlin::runtime {

// What the host sets for the next answer: 25 lines, the next screen and the default input.
class AnswerLines {
public:
    static constexpr int kNbLignes = 25;

    iSetLineStatus SetLine(int iLineNumber, std::string sMsg);
    // Line k for 1..25, "" otherwise.
    const std::string& line(int k) const;
    void clearLines();
    // Before each Transition: no lines, no default input, the free-text screen.
    void reset();

    std::int16_t NextScreen = 0;
    std::string DefaultInput;

private:
    std::array<std::string, kNbLignes> lines_;
};

}  // namespace ravlin::runtime
