#include "JeuEnBoucle.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <thread>

#include "JoueurDemo.h"

namespace ravlin::testkit::demos {
namespace {
std::atomic<bool> arret{false};
extern "C" void surSignal(int) { arret = true; }
}

int OptionEntiere(int argc, char** argv, const char* nom, int defaut)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], nom) == 0)
            return std::atoi(argv[i + 1]);
    return defaut;
}

int JoueEnBoucle(std::vector<std::unique_ptr<TerminalDemo>>& terminaux, const std::function<bool()>& pret,
                 int tours)
{
    std::signal(SIGINT, surSignal);
    std::signal(SIGTERM, surSignal);
    std::mutex sortie;
    std::atomic<int> echecs{0};
    auto dormir = [](std::chrono::milliseconds d) {
        const auto fin = std::chrono::steady_clock::now() + d;
        while (!arret && std::chrono::steady_clock::now() < fin)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    std::vector<std::thread> fils;
    for (auto& t : terminaux) {
        fils.emplace_back([&, terminal = t.get()] {
            JoueurDemo joueur(*terminal, dormir);
            joueur.delaiRelance = std::chrono::milliseconds(1000);
            joueur.limite = std::chrono::milliseconds(8000);
            joueur.arrete = [] { return arret.load(); };
            joueur.afficher = [&](const std::string& l) {
                std::lock_guard<std::mutex> verrou(sortie);
                std::cout << l << std::endl;
            };
            for (int tour = 1; !arret && (tours == 0 || tour <= tours); ++tour) {
                while (!arret && !pret())
                    dormir(std::chrono::milliseconds(200));
                std::vector<JoueurDemo::Etape> etapes;
                // The first round counts a new code, the next ones count it again.
                const std::string code = "9" + std::to_string(100 + terminal->address());
                if (!arret && !joueur.joue(code, etapes)) {
                    ++echecs;
                    dormir(std::chrono::milliseconds(2000));
                }
                dormir(std::chrono::milliseconds(1000));
            }
        });
    }
    for (auto& f : fils)
        f.join();
    return echecs;
}

}  // namespace ravlin::testkit::demos
