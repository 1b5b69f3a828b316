/*
 * Runs every demo terminal on its own thread, each playing the scenario round after round until it
 * reaches the requested number of rounds or a stop is requested, and returns how many rounds
 * failed. The threads share one mutex for printing and an atomic failure counter.
 */
#include "JeuEnBoucle.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <thread>

#include "JoueurDemo.h"
#include "basestation/ProgrammeSimulateur.h"

namespace ravlin::testkit::demos {

int JoueEnBoucle(std::vector<std::unique_ptr<TerminalDemo>>& terminaux, const std::function<bool()>& pret,
                 int tours)
{
    InstalleArret();
    std::mutex sortie;
    std::atomic<int> echecs{0};
    // Sleeps in 10 ms slices, so a stop request ends any wait within about that time.
    auto dormir = [](std::chrono::milliseconds d) {
        const auto fin = std::chrono::steady_clock::now() + d;
        while (!ArretDemande() && std::chrono::steady_clock::now() < fin)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    std::vector<std::thread> fils;
    for (auto& t : terminaux) {
        fils.emplace_back([&, terminal = t.get()] {
            JoueurDemo joueur(*terminal, dormir);
            joueur.delaiRelance = std::chrono::milliseconds(1000);
            joueur.limite = std::chrono::milliseconds(8000);
            joueur.arrete = [] { return ArretDemande(); };
            joueur.afficher = [&](const std::string& l) {
                std::lock_guard<std::mutex> verrou(sortie);
                std::cout << l << std::endl;
            };
            for (int tour = 1; !ArretDemande() && (tours == 0 || tour <= tours); ++tour) {
                while (!ArretDemande() && !pret())
                    dormir(std::chrono::milliseconds(200));
                std::vector<JoueurDemo::Etape> etapes;
                // The first round counts a new code, the next ones count it again.
                const std::string code = "9" + std::to_string(100 + terminal->address());
                // A failed round waits 2 s more before the next one, on top of the usual 1 s.
                if (!ArretDemande() && !joueur.joue(code, etapes)) {
                    ++echecs;
                    dormir(std::chrono::milliseconds(2000));
                }
                dormir(std::chrono::milliseconds(1000));
            }
        });
    }
    // The threads capture sortie, echecs, dormir and pret by reference, so every thread must end
    // before this function returns.
    for (auto& f : fils)
        f.join();
    return echecs;
}

}  // namespace ravlin::testkit::demos
