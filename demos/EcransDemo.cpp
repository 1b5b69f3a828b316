#include "EcransDemo.h"

#include <string>
#include <vector>

using ravlin::ecran::cEcran;

namespace {
// Key indexes in the key table's order: 0..9, F1..F9, left, right, up, down, ESC, Enter.
constexpr int kUp = 21, kDown = 22, kEsc = 23, kEnter = 24;

struct Definition {
    std::vector<const char*> lignes;   // fixed texts from line 1, each in French then in English
    std::vector<int> champs;           // lines holding a 16-column field
    int ligneSaisie = 0;               // line of the input zone, 0 for none
    int longueurSaisie = 0;
    std::vector<std::pair<int, int>> touches;  // key, target (0: the key goes to the host)
    bool scanner = true;               // codes are scanned (mode 3) as well as typed (mode 2)
};

void texte(cEcran& e, int ligne, const std::string& s)
{
    auto a = e.MonAffichage(ligne);
    a->sTexte = s;
    a->SetX(0);
    a->SetY(ligne - 1);
}

void remplit(cEcran& e, const Definition& d, bool anglais, int colonnes)
{
    for (size_t i = 0; 2 * i + 1 < d.lignes.size(); ++i)
        texte(e, static_cast<int>(i) + 1, d.lignes[2 * i + (anglais ? 1 : 0)]);
    for (int ligne : d.champs) {
        auto c = e.MonChamps(ligne);
        c->SetX(0);
        c->SetY(ligne - 1);
        c->SetLongueur(colonnes);
    }
    auto s = e.MonActivationSaisie();
    if (d.ligneSaisie > 0) {
        s->SetX(0);
        s->SetY(d.ligneSaisie - 1);
        s->iMinimum = 1;
        s->iMaximum = static_cast<int16_t>(d.longueurSaisie);
        s->iLaser = d.scanner ? 1 : 0;
        s->lClavier = 1;
    }
    auto t = e.MesTouches();
    for (auto [touche, cible] : d.touches) {
        t->setFlag(touche, 1);
        t->setTarget(touche, static_cast<int16_t>(cible));
    }
}
}

EcransDocument EcransDemo(int iModele, bool anglais)
{
    const int colonnes = 16;
    // Keys of the menu: 1 lookup, 2 count, 3 and ENT browse, 4 query, 5 add a quantity, 6 and 7
    // the other two browse entries.
    const std::vector<std::pair<int, int>> retour = {{kEsc, 1}};
    std::array<Definition, 17> d;
    d[1] = {{"MENU DEMO", "DEMO MENU", "1:Fiche 2:Compt", "1:Find 2:Count", "3:Liste 4:Rech.", "3:List 4:Query",
             "5:Ajout 6-7:Lst", "5:Add 6-7:List"},
            {}, 0, 0,
            {{1, 5}, {2, 6}, {3, 0}, {4, 8}, {5, 11}, {6, 12}, {7, 13}, {kEnter, 0}}};
    for (int n : {2, 3, 4})
        d[static_cast<size_t>(n)] = {{"LISTE ARTICLES", "ARTICLE LIST", "ENT ou 3", "ENT or 3"},
                                     {}, 0, 0, {{3, 0}, {kEnter, 0}, {kEsc, 1}}};
    d[5] = {{"CODE ARTICLE ?", "PART NUMBER ?"}, {}, 2, 13, retour};
    d[6] = {{"COMPTAGE CODE ?", "COUNT CODE ?"}, {3, 4}, 2, 13, retour};
    d[7] = {{}, {1, 2, 3, 4}, 0, 0, {{kUp, 0}, {kDown, 0}, {kEsc, 1}}};
    d[8] = {{"RECHERCHE", "QUERY", "ENT: lancer", "ENT: start"}, {}, 0, 0, {{kEnter, 0}, {kEsc, 1}}};
    // No fields: the done screen would show the last progress lines the control still holds.
    d[9] = {{"RECHERCHE", "QUERY", "TERMINEE", "DONE", "ENT: menu", "ENT: menu"}, {}, 0, 0, {{kEnter, 0}}};
    // Quantities are typed only: the scenario takes them as typed data.
    d[10] = {{"NOUVELLE QTE", "NEW QUANTITY"}, {2, 3}, 4, 6, retour, false};
    d[11] = {{"QTE A AJOUTER", "QTY TO ADD"}, {}, 2, 6, retour, false};
    d[12] = {{"LISTE (F1..F9)", "LIST (F1..F9)"}, {}, 0, 0,
             {{10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 0}, {18, 0}, {kEnter, 0}}};
    d[13] = {{"LISTE (0..9)", "LIST (0..9)"}, {}, 0, 0,
             {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {kEnter, 0}}};
    d[16] = {{"INCONNU :", "NOT FOUND:"}, {2}, 0, 0, {{kEnter, 5}, {kEsc, 1}}};

    EcransDocument ecrans;
    for (size_t i = 0; i < ecrans.size(); ++i) {
        ecrans[i] = std::make_shared<cEcran>();
        cEcran& e = *ecrans[i];
        e.iTypelecteur = static_cast<int16_t>(iModele);
        e.iNbColonne = static_cast<int16_t>(colonnes);
        e.iNbLigne = static_cast<int16_t>(iModele >= 4 ? 8 : 4);
        if (i + 1 < d.size())
            remplit(e, d[i + 1], anglais, colonnes);
    }
    return ecrans;
}
