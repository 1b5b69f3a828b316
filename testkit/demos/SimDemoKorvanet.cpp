// Simulated base station 1 on a pseudo-terminal with radio terminals 1 to N behind it, playing
// the radio demo's article lookup in a loop. Start DemoRavlinKorvanet with RAVLIN_COM1 set to
// the path printed first, then press one of its Start buttons.
#include <fstream>
#include <iostream>

#include "JeuEnBoucle.h"
#include "basestation/BaseStationSim.h"

using namespace ravlin::testkit;

int main(int argc, char** argv)
{
    const int nombre = demos::OptionEntiere(argc, argv, "--terminals", 3);
    const int tours = demos::OptionEntiere(argc, argv, "--loops", 0);
    BaseStationSim sim;
    sim.addStation(1);
    std::cout << "RAVLIN_COM1=" << sim.slavePath() << std::endl;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--link-file")
            std::ofstream(argv[i + 1]) << sim.slavePath() << "\n";
    std::vector<std::unique_ptr<demos::TerminalDemo>> terminaux;
    for (int a = 1; a <= nombre; ++a)
        terminaux.push_back(demos::terminalKvt(sim, 1, static_cast<std::int16_t>(a), static_cast<std::int16_t>(a)));
    // The terminals play once the demo polls the station.
    return demos::JoueEnBoucle(terminaux, [&] { return sim.radioOn(1); }, tours) == 0 ? 0 : 1;
}
