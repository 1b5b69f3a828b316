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
    const int nombre = OptionEntiere(argc, argv, "--terminals", 3);
    const int tours = OptionEntiere(argc, argv, "--loops", 0);
    const bool aide = DemandeAide(argc, argv);
    if (aide || nombre < 1 || nombre > kDernierTerminal) {
        (aide ? std::cout : std::cerr)
            << "usage: " << argv[0] << " [--terminals 1..99] [--loops n] [--link-file file]\n"
            << "A simulated base station on a pseudo-terminal whose radio terminals play\n"
            << "DemoRavlinKorvanet's article lookup; --link-file receives the pseudo-terminal's path.\n";
        return aide ? 0 : 2;
    }
    BaseStationSim sim;
    sim.addStation(1);
    std::cout << "RAVLIN_COM1=" << sim.slavePath() << std::endl;
    if (const std::string lien = OptionTexte(argc, argv, "--link-file"); !lien.empty())
        std::ofstream(lien) << sim.slavePath() << "\n";
    std::vector<std::unique_ptr<demos::TerminalDemo>> terminaux;
    for (int a = 1; a <= nombre; ++a)
        terminaux.push_back(demos::terminalKvt(sim, 1, static_cast<std::int16_t>(a), static_cast<std::int16_t>(a)));
    // The terminals play once the demo polls the station.
    return demos::JoueEnBoucle(terminaux, [&] { return sim.radioOn(1); }, tours) == 0 ? 0 : 1;
}
