#pragma once
// Plays the article lookup on one simulated terminal as a user would: connect, browse, change a
// quantity, count a code, run a query and repeat its message to fetch the progress, disconnect.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TerminalDemo.h"

namespace ravlin::testkit::demos {

class JoueurDemo {
public:
    // Lets time pass: serves the host's event loop, or sleeps when the host runs elsewhere.
    using Servir = std::function<void(std::chrono::milliseconds)>;
    struct Etape {
        std::string quoi;
        runtime::tMessage reponse;
    };

    JoueurDemo(TerminalDemo& terminal, Servir servir) : t_(terminal), servir_(std::move(servir)) {}

    // Called before each repeat that fetches the query's progress (a test ticks the host's timer).
    std::function<void()> avantRelance;
    // How long a message waits for its answer before it goes again, and before it is given up.
    std::chrono::milliseconds delaiRelance{300};
    std::chrono::milliseconds limite{20000};
    // Repeats of the query message at most, one per progress interval.
    int relancesRequete = 60;
    std::chrono::milliseconds intervalleRequete{1000};

    // One message and its answer (the last one when several came); repeated while it is late.
    std::optional<runtime::tMessage> echange(int mode, const std::string& data);
    // True once the player must give up at once (the program is stopping): no more waits.
    std::function<bool()> arrete;
    // Receives one line per answer, saying what the terminal shows.
    std::function<void(const std::string& ligne)> afficher;

    // The whole scenario; `code` is the article code counted (new the first time). Each answer is
    // kept in `etapes`. False at the first message left without an answer.
    bool joue(const std::string& code, std::vector<Etape>& etapes);

    // The display lines of a screen frame, blanks kept; lines that carry nothing stay empty.
    static std::vector<std::string> Affichage(const std::string& trame, int nLignes);

private:
    std::optional<runtime::tMessage> attend(const std::function<bool(const runtime::tMessage&)>& voulu, bool relance);

    TerminalDemo& t_;
    Servir servir_;
};

}  // namespace ravlin::testkit::demos
