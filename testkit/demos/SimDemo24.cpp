// Simulated 2.4 GHz terminals 1 to N on 127.0.0.2 and up, playing the 2.4 GHz demo's article
// lookup in a loop against the UDP port of DemoRavlin24 (--port, else RAVLIN_DEMO24_PORT, else
// 1001). The demo must bind 127.0.0.1 only (BindAddress in its network settings), since each
// terminal takes the same port on its own address.
#include <cstdlib>
#include <iostream>

#include "JeuEnBoucle.h"

using namespace ravlin::testkit;

int main(int argc, char** argv)
{
    const char* env = std::getenv("RAVLIN_DEMO24_PORT");
    const int port = OptionEntiere(argc, argv, "--port", env && *env ? std::atoi(env) : 1001);
    const int nombre = OptionEntiere(argc, argv, "--terminals", 3);
    const int tours = OptionEntiere(argc, argv, "--loops", 0);
    const bool aide = DemandeAide(argc, argv);
    if (aide || port < 1 || port > 65535 || nombre < 1 || nombre > kDernierTerminal) {
        (aide ? std::cout : std::cerr)
            << "usage: " << argv[0] << " [--port 1..65535] [--terminals 1..99] [--loops n]\n"
            << "Simulated 2.4 GHz terminals on 127.0.0.2 and up playing DemoRavlin24's article lookup.\n";
        return aide ? 0 : 2;
    }
    std::vector<std::unique_ptr<demos::TerminalDemo>> terminaux;
    for (int a = 1; a <= nombre; ++a) {
        std::string erreur;
        auto t = demos::terminal24("127.0.0." + std::to_string(1 + a), static_cast<std::uint16_t>(port),
                                   static_cast<std::int16_t>(a), erreur);
        if (!t) {
            std::cerr << "terminal " << a << ": " << erreur << "\n";
            return 1;
        }
        terminaux.push_back(std::move(t));
    }
    std::cout << "terminals 1 to " << nombre << " on UDP port " << port << std::endl;
    return demos::JoueEnBoucle(terminaux, [] { return true; }, tours) == 0 ? 0 : 1;
}
