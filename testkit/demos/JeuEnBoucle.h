#pragma once
// The simulators' side of the demo programs: terminals playing the article lookup in a loop,
// each on its own thread, printing what they show, until the process is told to stop.
#include <functional>
#include <memory>
#include <vector>

#include "TerminalDemo.h"
#include "basestation/ProgrammeSimulateur.h"

namespace ravlin::testkit::demos {

// `pret` says whether the host can be reached (the terminals wait for it between rounds);
// `tours` rounds per terminal, 0 without end. The number of rounds that failed.
int JoueEnBoucle(std::vector<std::unique_ptr<TerminalDemo>>& terminaux, const std::function<bool()>& pret,
                 int tours);

}  // namespace ravlin::testkit::demos
