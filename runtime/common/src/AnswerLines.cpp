/*
 * Holds the host's answer to one terminal message (numbered lines, a default input and the next
 * screen) until reset empties it for the next message.
 */
#include "runtime/common/AnswerLines.h"

namespace ravlin::runtime {

iSetLineStatus AnswerLines::SetLine(int iLineNumber, std::string sMsg)
{
    if (iLineNumber < 1 || iLineNumber > kNbLignes)
        return slLineNotValid;
    lines_[static_cast<std::size_t>(iLineNumber - 1)] = std::move(sMsg);
    return slOk;
}

const std::string& AnswerLines::line(int k) const
{
    // Numbers outside 1..kNbLignes get this shared empty string, so the returned reference stays
    // valid.
    static const std::string kVide;
    if (k < 1 || k > kNbLignes)
        return kVide;
    return lines_[static_cast<std::size_t>(k - 1)];
}

void AnswerLines::clearLines()
{
    for (auto& l : lines_)
        l.clear();
}

void AnswerLines::reset()
{
    clearLines();
    DefaultInput.clear();
    NextScreen = 0;
}

}  // namespace ravlin::runtime
