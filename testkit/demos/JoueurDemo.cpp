/*
 * Drives one TerminalDemo through the scripted lookup. echange() sends one message and waits in
 * attend() for the answer with the same synchro number. joue() chains these steps, then repeats
 * the query message to follow its progress. Affichage() turns an answer's screen frame into text
 * lines for printing. Time passes only through the servir function, so the same code runs whether
 * the host is served in-process or runs elsewhere.
 */
#include "JoueurDemo.h"

#include <cctype>

namespace ravlin::testkit::demos {

using runtime::tMessage;

std::optional<tMessage> JoueurDemo::attend(const std::function<bool(const tMessage&)>& voulu, bool relance)
{
    const auto fin = std::chrono::steady_clock::now() + limite;
    auto envoye = std::chrono::steady_clock::now();
    std::optional<tMessage> dernier;
    // Stops at the limite deadline or once arrete reports true; each pass serves 20 ms, then reads
    // the answers.
    while (std::chrono::steady_clock::now() < fin && !(arrete && arrete())) {
        servir_(std::chrono::milliseconds(20));
        // Answers that do not match are dropped; among the matches from one pass, the last one
        // wins.
        for (tMessage& m : t_.answers())
            if (voulu(m))
                dernier = std::move(m);
        if (dernier)
            return dernier;
        // Sends the same message again once delaiRelance has passed since it last went out, until
        // limite ends the wait.
        if (relance && std::chrono::steady_clock::now() - envoye > delaiRelance) {
            t_.repeat();
            envoye = std::chrono::steady_clock::now();
        }
    }
    return std::nullopt;
}

std::optional<tMessage> JoueurDemo::echange(int mode, const std::string& data)
{
    // Throws away answers already waiting, so an old reply cannot be taken for this message's
    // answer.
    t_.answers();
    t_.send(mode, data);
    // Read after send, so it is the number the new message carries.
    const std::int16_t synchro = t_.synchro();
    return attend([&](const tMessage& m) { return m.iSynchro == synchro; }, true);
}

std::vector<std::string> JoueurDemo::Affichage(const std::string& trame, int nLignes)
{
    std::vector<std::string> lignes(static_cast<std::size_t>(nLignes));
    auto nombre = [&](std::size_t p, std::size_t n) {
        int v = 0;
        for (std::size_t i = p; i < p + n; ++i) {
            if (i >= trame.size() || !std::isdigit(static_cast<unsigned char>(trame[i])))
                return -1;
            v = v * 10 + (trame[i] - '0');
        }
        return v;
    };
    // Each display part: "1", column, row and length on two digits each, type and font on one,
    // then the text. The header before them (beep, clear) is one or two digits.
    for (std::size_t debut = 1; debut <= 3; ++debut) {
        std::vector<std::string> l(lignes.size());
        std::size_t p = debut;
        bool bon = p < trame.size() && trame[p] == '1';
        while (bon && p < trame.size() && trame[p] == '1') {
            const int col = nombre(p + 1, 2), row = nombre(p + 3, 2), len = nombre(p + 5, 2);
            // A part whose numbers are not digits, or whose text runs past the frame, rejects this
            // start.
            if (col < 0 || row < 0 || len < 0 || p + 9 + static_cast<std::size_t>(len) > trame.size()) {
                bon = false;
                break;
            }
            std::string texte = trame.substr(p + 9, static_cast<std::size_t>(len));
            for (char& c : texte)
                if (c == '@')
                    c = ' ';
            // Rows at or beyond nLignes are skipped and are not an error.
            if (static_cast<std::size_t>(row) < l.size())
                l[static_cast<std::size_t>(row)] = std::string(static_cast<std::size_t>(col), ' ') + texte;
            p += 9 + static_cast<std::size_t>(len);
        }
        if (bon && (p == trame.size() || trame[p] == '2'))
            return l;
    }
    // No start fitted, so every line stays empty.
    return lignes;
}

bool JoueurDemo::joue(const std::string& code, std::vector<Etape>& etapes)
{
    auto note = [&](const std::string& quoi, const tMessage& m) {
        etapes.push_back({quoi, m});
        if (!afficher)
            return;
        std::string ligne = "terminal " + std::to_string(t_.address()) + " " + quoi + " -> screen " +
                            std::to_string(m.iScreen) + ":";
        for (const std::string& l : Affichage(m.sContent, 8))
            if (!l.empty())
                ligne += " [" + l + "]";
        afficher(ligne);
    };
    auto pas = [&](const std::string& quoi, int mode, const std::string& data) {
        const auto m = echange(mode, data);
        if (!m) {
            if (afficher)
                afficher("terminal " + std::to_string(t_.address()) + " " + quoi + ": no answer");
            return false;
        }
        note(quoi, *m);
        return true;
    };
    t_.setScreen(0);
    // Stops at the first step left without an answer; etapes then holds the answers so far.
    if (!(pas("connects", 0, "") && pas("browses (3)", 1, "3") && pas("next article (DWN)", 1, "DWN") &&
          pas("back to the menu (ESC)", 1, "ESC") && pas("looks up (1)", 1, "1") && pas("scans 111", 3, "111") &&
          pas("types quantity 12", 2, "12") && pas("back to the menu (ESC)", 1, "ESC") && pas("counts (2)", 1, "2") &&
          pas("scans " + code, 3, code) && pas("back to the menu (ESC)", 1, "ESC") && pas("query (4)", 1, "4") &&
          pas("starts the query (ENT)", 1, "ENT")))
        return false;
    // The host keeps the query's progress as the terminal's answer: repeating the message fetches it.
    std::string vu = etapes.back().reponse.sContent;
    // etapes is not empty here, since every step above succeeded; reaching screen 9 ends the loop.
    for (int n = 0; n < relancesRequete && etapes.back().reponse.iScreen != 9 && !(arrete && arrete()); ++n) {
        if (avantRelance)
            avantRelance();
        else
            servir_(intervalleRequete);
        t_.answers();
        t_.repeat();
        // When the caller moved the host on, a late copy of an earlier answer (the terminal
        // repeated while the machine was slow) is not what this repeat fetches.
        const bool nouveau = static_cast<bool>(avantRelance);
        // Without avantRelance any answer is taken, but only a changed one is noted below, so
        // etapes.back() keeps the latest distinct progress.
        const auto m = attend([&](const tMessage& a) { return !nouveau || a.sContent != vu; }, false);
        if (m && m->sContent != vu) {
            vu = m->sContent;
            note("query progress", *m);
        }
    }
    if (etapes.back().reponse.iScreen != 9)
        return false;
    if (!pas("back to the menu (ENT)", 1, "ENT"))
        return false;
    // This last message is not waited for; the 200 ms give it time to go out.
    t_.send(9, "");
    servir_(std::chrono::milliseconds(200));
    if (afficher)
        afficher("terminal " + std::to_string(t_.address()) + " disconnects");
    return true;
}

}  // namespace ravlin::testkit::demos
