#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ControleReponse.h"
#include "TableArticles.h"
#include "TextesDemo.h"
#include "tArticle.h"

// The article lookup that both demo programs play on their terminals: browsing the list,
// looking up and changing a quantity, counting codes, and a simulated query with its progress.
class ScenarioArticles {
public:
    static constexpr int kTerminaux = 101;  // addresses 0 to 100

    ScenarioArticles(TableArticles& table, ControleReponse& controle, const TextesDemo& textes);

    // 0 before a start, 1 French, 2 English.
    int32_t DemoLanguage = 0;
    // Receives the connection and disconnection lines, CR LF included.
    std::function<void(const std::string&)> journal;

    std::array<tArticle, kTerminaux> TermArticle{};
    std::array<int16_t, kTerminaux> BrowseRow{};
    std::array<tArticle, kTerminaux> BrowseArticle{};
    std::array<int16_t, kTerminaux> QueryProgress{};

    // The French headers and the six demo articles.
    void ChargerArticles();
    // The headers of the language chosen by DemoLanguage.
    void EcrireEnTetes();

    void Transition(const std::string& sData, int16_t iTerAdress, int16_t iMode, int16_t iScreen,
                    int16_t iSynchro);
    // One tick of the query timer.
    void Timer1_Timer();

private:
    bool francais() const { return DemoLanguage == 1; }
    void ligneJournal(const std::string& ligne);
    void lignesParcours(int adresse);
    void demarreParcours(int adresse);
    void ecran5(const std::string& sData, int adresse, int16_t iMode);
    void ecran6(const std::string& sData, int adresse, int16_t iMode);
    void ecran7(const std::string& sData, int adresse, int16_t iMode);
    void ecran10(const std::string& sData, int adresse, int16_t iMode);
    void ecran11(const std::string& sData, int adresse, int16_t iMode);

    TableArticles& table_;
    ControleReponse& controle_;
    const TextesDemo& textes_;
};
