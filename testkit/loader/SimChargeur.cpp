// A simulated terminal loader on a pseudo-terminal, for trying the uploader without hardware:
// start Marup with RAVLIN_COM1 set to the path printed first; each handshake and line it takes
// is printed.
#include <fstream>
#include <iostream>
#include <thread>

#include "LoaderSim.h"
#include "basestation/ProgrammeSimulateur.h"

using namespace ravlin::testkit;

int main(int argc, char** argv)
{
    if (DemandeAide(argc, argv)) {
        std::cout << "usage: " << argv[0] << " [--link-file file]\n"
                  << "A simulated terminal loader on a pseudo-terminal, until Ctrl+C; --link-file\n"
                  << "receives the pseudo-terminal's path.\n";
        return 0;
    }
    InstalleArret();
    LoaderSim sim;
    std::cout << "RAVLIN_COM1=" << sim.slavePath() << std::endl;
    if (const std::string lien = OptionTexte(argc, argv, "--link-file"); !lien.empty())
        std::ofstream(lien) << sim.slavePath() << "\n";
    std::size_t vus = 0;
    while (!ArretDemande()) {
        const auto messages = sim.messages();
        for (; vus < messages.size(); ++vus) {
            const auto& m = messages[vus];
            std::string texte(m.bytes.begin(), m.bytes.end());
            while (!texte.empty() && (texte.back() == '\r' || texte.back() == '\n')) texte.pop_back();
            std::cout << (m.handshake ? "handshake " : "line ") << texte << " at " << m.baud << " baud" << std::endl;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
