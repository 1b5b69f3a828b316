// A simulated base-station network on a pseudo-terminal, for trying the setup program without
// hardware: start KORVANET-Setup with RAVLIN_COM1 set to the path printed first.
#include <fstream>
#include <iostream>

#include "BaseStationSim.h"
#include "ProgrammeSimulateur.h"

using namespace ravlin::testkit;

int main(int argc, char** argv)
{
    const int bornes = OptionEntiere(argc, argv, "--stations", 2);
    const bool aide = DemandeAide(argc, argv);
    if (aide || bornes < 1 || bornes > 99) {
        (aide ? std::cout : std::cerr)
            << "usage: " << argv[0] << " [--stations 1..99] [--link-file file]\n"
            << "Simulated base stations 0 to N on a pseudo-terminal, until Ctrl+C; --link-file\n"
            << "receives the pseudo-terminal's path.\n";
        return aide ? 0 : 2;
    }
    InstalleArret();
    BaseStationSim sim;
    // Station 0 too: the setup program offers that ID first.
    for (int b = 0; b <= bornes; ++b)
        sim.addStation(static_cast<std::uint16_t>(b));
    std::cout << "RAVLIN_COM1=" << sim.slavePath() << "\nBase station IDs: 0 to " << bornes << std::endl;
    if (const std::string lien = OptionTexte(argc, argv, "--link-file"); !lien.empty())
        std::ofstream(lien) << sim.slavePath() << "\n";
    AttendArret();
    return 0;
}
