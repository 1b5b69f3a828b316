/*
 * Answers each terminal transition of the article demo by choosing the next screen and its lines
 * on ControleReponse, while reading and changing the shared TableArticles. State kept between
 * calls sits in arrays indexed by terminal address 0 to 100: the article being changed, the browse
 * row and its article, and the query progress. Modes 0 and 9 only log a connection or a
 * disconnection, and the other modes go to a handler for each screen. Timer1_Timer advances each
 * running query and pushes its progress screens with SendScreen.
 */
#include "ScenarioArticles.h"

#include <cmath>
#include <optional>

#include "platform/text/BasicNumbers.h"

using ravlin::text::dec;

namespace {
// Str$ of a whole number.
std::string texteSigne(int64_t n) { return ravlin::text::str(n); }

const std::string kBlancs16(16, ' ');

// Str$ without its sign place: "5" for 5 and for -5.
std::string texteCourt(const std::string& signe) { return signe.substr(1); }

// Pads the magnitude to three digits and keeps the minus in front: 5 gives "005", -7 gives "-007",
// and 1234 stays "1234".
std::string troisChiffres(int n)
{
    std::string s = dec(n < 0 ? -n : n);
    while (s.size() < 3)
        s.insert(0, 1, '0');
    return n < 0 ? "-" + s : s;
}

// A quantity as the scenario stores it: rounded, halves to even; none outside 32 bits.
std::optional<int32_t> quantite(double v)
{
    const double r = ravlin::text::roundHalfEven(v);
    // The test is written as a negation so that a NaN, for which both comparisons are false, is
    // refused too.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return std::nullopt;
    return static_cast<int32_t>(r);
}
}

ScenarioArticles::ScenarioArticles(TableArticles& table, ControleReponse& controle, const TextesDemo& textes)
    : table_(table), controle_(controle), textes_(textes)
{
}

void ScenarioArticles::ChargerArticles()
{
    table_.SetHeaders("CODE ARTICLE", "DESIGNATION", "QUANTITE");
    static const tArticle kArticles[] = {
        {"111", "Carte Mere A9V", 5},   {"222", "Microprocesseur", 9}, {"333", "Clavier AZERTY", 3},
        {"444", "Souris Port IRDA", 7}, {"555", "Ecran 17 pouces", 4}, {"666", "Disque Dur 20Go", 2},
    };
    for (const tArticle& a : kArticles)
        table_.AddArticleRow(a);
}

void ScenarioArticles::EcrireEnTetes()
{
    if (francais())
        table_.SetHeaders("CODE ARTICLE", "DESIGNATION", "QUANTITE");
    else
        table_.SetHeaders("PART #", "DESCRIPTION", "QUANTITY");
}

void ScenarioArticles::ligneJournal(const std::string& ligne)
{
    if (journal)
        journal(ligne + "\r\n");
}

void ScenarioArticles::lignesParcours(int adresse)
{
    const int r = BrowseRow[static_cast<size_t>(adresse)];
    // A row outside the table gives the empty article, so browsing shows a blank code and
    // designation rather than failing.
    const tArticle a = table_.GetArticleRow(r);
    BrowseArticle[static_cast<size_t>(adresse)] = a;
    controle_.SetLine(1, troisChiffres(r));
    controle_.SetLine(2, a.sCode);
    controle_.SetLine(3, a.sDesignation);
    controle_.SetLine(4, texteSigne(a.lQuantity));
    controle_.SetNextScreen(7);
}

void ScenarioArticles::demarreParcours(int adresse)
{
    BrowseRow[static_cast<size_t>(adresse)] = 1;
    lignesParcours(adresse);
}

void ScenarioArticles::Transition(const std::string& sData, int16_t iTerAdress, int16_t iMode, int16_t iScreen,
                                  int16_t)
{
    if (iMode == 0) {
        ligneJournal(francais() ? textes_.connexionFr + texteSigne(iTerAdress)
                                : "Reader # " + texteSigne(iTerAdress) + textes_.connexionEn);
        controle_.SetNextScreen(1);
        return;
    }
    if (iMode == 9) {
        ligneJournal(francais() ? textes_.deconnexionFr + texteSigne(iTerAdress)
                                : "Reader # " + texteSigne(iTerAdress) + textes_.deconnexionEn);
        return;
    }
    // Every array below is per terminal: an address outside them gets the control's own answer.
    if (iTerAdress < 0 || iTerAdress >= kTerminaux)
        return;
    const int adresse = iTerAdress;
    switch (iScreen) {
    case 1: case 2: case 3: case 4:
        // On the menu screens only ENT or key 3 starts browsing; any other key leaves the
        // control's own answer.
        if (iMode == 1 && (sData == "ENT" || sData == "3"))
            demarreParcours(adresse);
        break;
    case 5: ecran5(sData, adresse, iMode); break;
    case 6: ecran6(sData, adresse, iMode); break;
    case 7: ecran7(sData, adresse, iMode); break;
    case 8:
        if (iMode == 1 && sData == "ENT") {
            // Progress 1 marks a query as running. The next timer tick makes it 2 and sends 25 %,
            // so this answer, screen 0 with its free text, is the 0 % step.
            QueryProgress[static_cast<size_t>(adresse)] = 1;
            controle_.SetLine(1, kBlancs16);
            controle_.SetLine(2, francais() ? "  RECHERCHE...  " : textes_.requeteEcran8En);
            controle_.SetLine(3, "     0 %        ");
            controle_.SetLine(4, kBlancs16);
            controle_.SetNextScreen(0);
        }
        break;
    case 10: ecran10(sData, adresse, iMode); break;
    case 11: ecran11(sData, adresse, iMode); break;
    case 12: case 13:
        if (iMode == 1)
            demarreParcours(adresse);
        break;
    default:
        controle_.SetNextScreen(1);
        break;
    }
}

void ScenarioArticles::ecran5(const std::string& sData, int adresse, int16_t iMode)
{
    // Only modes 2 and 3 bring a code to look up; any other mode reuses the article kept for this
    // terminal, which screen 10 also reads. When the code is found, screen 10 offers the stored
    // quantity (5 as "5"); when it is not, screen 16 shows the text entered.
    tArticle& a = TermArticle[static_cast<size_t>(adresse)];
    if (iMode == 2 || iMode == 3)
        a = table_.FindArticle(sData);
    if (!a.sCode.empty()) {
        controle_.SetLine(2, a.sCode);
        controle_.SetLine(3, a.sDesignation);
        controle_.SetDefaultInput(texteCourt(texteSigne(a.lQuantity)));
        controle_.SetNextScreen(10);
    } else {
        controle_.SetLine(2, sData);
        controle_.SetNextScreen(16);
    }
}

void ScenarioArticles::ecran6(const std::string& sData, int adresse, int16_t iMode)
{
    tArticle& a = TermArticle[static_cast<size_t>(adresse)];
    if (iMode == 2 || iMode == 3) {
        a = table_.FindArticle(sData);
        // An unknown, non-blank code becomes a new article at quantity 0, named after the next
        // count. With six articles, "999" becomes "Ref. Article 7", and the count below takes it
        // to 1 in that same row.
        if (a.sCode.empty() && sData.find_first_not_of(' ') != std::string::npos) {
            a.sCode = sData;
            a.lQuantity = 0;
            a.sDesignation = "Ref. Article " + dec(static_cast<int64_t>(table_.ArticleCount()) + 1);
            table_.AddArticleRow(a);
        }
    }
    controle_.SetNextScreen(6);
    // Without an article (an entry of blanks only, or a key before any code) nothing is counted.
    if (a.sCode.empty())
        return;
    // At 2147483647 the sum leaves 32 bits, so the quantity and its row stay unchanged while the
    // lines are still sent.
    if (const auto q = quantite(static_cast<double>(a.lQuantity) + 1.0)) {
        a.lQuantity = *q;
        table_.AddArticleRow(a);
    }
    controle_.SetLine(3, "1");
    controle_.SetLine(4, texteCourt(texteSigne(a.lQuantity)));
    controle_.SetDefaultInput(a.sCode);
}

void ScenarioArticles::ecran7(const std::string& sData, int adresse, int16_t iMode)
{
    if (iMode != 1)
        return;
    int16_t& rangee = BrowseRow[static_cast<size_t>(adresse)];
    const int derniere = table_.RowCount() - 1;
    if (sData == "UP") {
        // Both ends wrap: with six articles, UP from row 1 gives 6 and DWN from 6 gives 1, and a
        // negative row also restarts at 1. Any other key sends no lines.
        rangee = static_cast<int16_t>(rangee < 2 ? derniere : rangee - 1);
    } else if (sData == "DWN") {
        rangee = static_cast<int16_t>(rangee + 1 >= table_.RowCount() || rangee < 0 ? 1 : rangee + 1);
    } else {
        return;
    }
    lignesParcours(adresse);
}

void ScenarioArticles::ecran10(const std::string& sData, int adresse, int16_t iMode)
{
    // Only a typed value (mode 2) sets the quantity, rounded half to even, so 12.5 gives 12; every
    // mode-2 entry returns to screen 5.
    if (iMode != 2)
        return;
    tArticle& a = TermArticle[static_cast<size_t>(adresse)];
    if (!a.sCode.empty()) {
        if (const auto q = quantite(ravlin::text::val(sData))) {
            a.lQuantity = *q;
            table_.AddArticleRow(a);
        }
    }
    controle_.SetNextScreen(5);
}

void ScenarioArticles::ecran11(const std::string& sData, int adresse, int16_t iMode)
{
    if (iMode != 2)
        return;
    tArticle& a = TermArticle[static_cast<size_t>(adresse)];
    controle_.SetNextScreen(6);
    if (a.sCode.empty())
        return;
    const double v = ravlin::text::val(sData);
    // The value entered is added, so it may be negative or fractional: 5 plus 2.5 is 7.5, which is
    // stored as 8.
    if (const auto q = quantite(static_cast<double>(a.lQuantity) + v)) {
        a.lQuantity = *q;
        table_.AddArticleRow(a);
    }
    controle_.SetLine(3, texteCourt(ravlin::text::str(v)));
    controle_.SetLine(4, texteCourt(texteSigne(a.lQuantity)));
    controle_.SetDefaultInput(a.sCode);
}

void ScenarioArticles::Timer1_Timer()
{
    // Each running query first advances one step. Steps 2 to 4 then get a progress screen of (p -
    // 1) x 25 percent (25, 50 and 75), and step 5 sends the result screen 9 and clears the query,
    // four ticks after screen 8 started it.
    for (int16_t& p : QueryProgress)
        if (p > 0)
            ++p;
    for (int adresse = 0; adresse < kTerminaux; ++adresse) {
        int16_t& p = QueryProgress[static_cast<size_t>(adresse)];
        if (p == 5) {
            p = 0;
            controle_.SendScreen(static_cast<int16_t>(adresse), 9);
        } else if (p >= 2 && p <= 4) {
            controle_.SetLine(1, kBlancs16);
            controle_.SetLine(2, francais() ? "  RECHERCHE..   " : "   QUERY ...    ");
            controle_.SetLine(3, "    " + texteSigne((p - 1) * 25) + " %");
            controle_.SetLine(4, kBlancs16);
            controle_.SendScreen(static_cast<int16_t>(adresse), 0);
        }
    }
}
