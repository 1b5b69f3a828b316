#pragma once
// Test documents for the conversions: a recording host, a member-by-member comparison, a rich
// screen and seeded documents that fit a display.
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EtatGenerateur.h"
#include "Graphe.h"
#include "HoteConversion.h"
#include "ecran/cEcran.h"

using ravlin::ecran::cActivationSaisie;
using ravlin::ecran::cAffichage;
using ravlin::ecran::cChamps;
using ravlin::ecran::cTouches;

// Records the window steps; the zoom makes its anchor current, as the main window does.
class HoteEnregistreur : public HoteConversion {
public:
    // Keeps a reference to the state, so the EtatGenerateur must outlive the host; only
    // RafraichissementFinal reads it.
    explicit HoteEnregistreur(EtatGenerateur& etat) : etat_(etat) {}

    // Records "on" or "off" in call order alongside the zoom and refresh steps, so the whole
    // sequence of host calls reads from one vector.
    void RedessinGraphe(bool visible) override { etapes.push_back(visible ? "on" : "off"); }
    int LargeurSurface() const override { return largeur; }
    int HauteurSurface() const override { return hauteur; }
    void ApresZoom(int ancre) override
    {
        etapes.push_back("zoom " + std::to_string(ancre));
        // Later steps report this anchor: after "zoom 7" the refresh step reads "refresh 7".
        iEcranCourant = ancre;
    }
    void RafraichissementFinal() override
    {
        etapes.push_back("refresh " + std::to_string(iEcranCourant));
        if (etat_.EcranExiste(iEcranCourant))
            texteLigne5AuRafraichissement = etat_.Ecran(iEcranCourant).MonAffichage(5)->sTexte;
    }

    std::vector<std::string> etapes;
    // The surface size reported to the conversion; the fields are public so a test may set another
    // size before converting.
    int largeur = 1600;
    int hauteur = 1200;
    // The current screen before any zoom; ApresZoom replaces it.
    int iEcranCourant = 1;
    std::string texteLigne5AuRafraichissement;

private:
    EtatGenerateur& etat_;
};

// Every stored member of a screen, one "name=value" line each.
inline std::vector<std::string> Membres(cEcran& e)
{
    std::vector<std::string> m;
    // Formats any value the stream accepts, and each call appends one entry, so the order of the
    // calls below fixes the order Differences relies on.
    auto ajoute = [&m](const std::string& nom, const auto& v) {
        std::ostringstream o;
        o << nom << '=' << v;
        m.push_back(o.str());
    };
    ajoute("lBeep", e.lBeep);
    ajoute("iEffacement", e.iEffacement);
    ajoute("iTypelecteur", e.iTypelecteur);
    ajoute("lFont", e.lFont);
    ajoute("iNbColonne", e.iNbColonne);
    ajoute("iNbLigne", e.iNbLigne);
    // All 25 lines and fields are listed whatever the display size, so a change to a line beyond
    // the display still shows as a difference.
    for (int k = 1; k <= 25; ++k) {
        const auto& l = *e.MonAffichage(k);
        const std::string n = "MonAffichage" + std::to_string(k) + ".";
        // The brackets make an empty text and trailing blanks visible in a difference, e.g. "[ab
        // ]".
        ajoute(n + "sTexte", "[" + l.sTexte + "]");
        ajoute(n + "lTypeTexte", l.lTypeTexte);
        ajoute(n + "lFont", l.lFont);
        ajoute(n + "X", l.GetX());
        ajoute(n + "Y", l.GetY());
        const auto& c = *e.MonChamps(k);
        const std::string f = "MonChamps" + std::to_string(k) + ".";
        ajoute(f + "sTexte", "[" + c.sTexte + "]");
        ajoute(f + "X", c.GetX());
        ajoute(f + "Y", c.GetY());
        ajoute(f + "Longueur", c.GetLongueur());
    }
    const auto& s = *e.MonActivationSaisie();
    ajoute("iLaser", s.iLaser);
    ajoute("lClavier", s.lClavier);
    // The int conversion makes the stream print a number even if the accessor yields a character
    // type.
    for (int n = 1; n <= 6; ++n)
        ajoute("lCodesBarresPossible" + std::to_string(n), int{s.codesBarresPossible(n)});
    ajoute("iMinimum", s.iMinimum);
    ajoute("iMaximum", s.iMaximum);
    ajoute("iSecret", s.iSecret);
    ajoute("iSaisieMasseStandard", s.iSaisieMasseStandard);
    ajoute("iSaisieMasseRapide", s.iSaisieMasseRapide);
    ajoute("sDefaut", "[" + s.sDefaut + "]");
    ajoute("Saisie.X", s.GetX());
    ajoute("Saisie.Y", s.GetY());
    ajoute("lEcranSuivantSaisieInterne", s.lEcranSuivantSaisieInterne);
    ajoute("iShift", s.iShift);
    ajoute("iPoint", s.iPoint);
    ajoute("Saisie.lTypeTexte", s.lTypeTexte);
    ajoute("Saisie.lFont", s.lFont);
    ajoute("sDefautChar", "[" + s.sDefautChar + "]");
    ajoute("Space", s.GetSpace());
    const auto& t = *e.MesTouches();
    // Keys are named by cTouches, so a difference names the key rather than its index.
    for (int k = 0; k < cTouches::kNbTouches; ++k) {
        ajoute(std::string(cTouches::flagName(k)), t.flag(k));
        ajoute(std::string(cTouches::targetName(k)), t.target(k));
    }
    return m;
}

// The members where two screens differ, as "name: a | b".
inline std::vector<std::string> Differences(cEcran& a, cEcran& b)
{
    const auto ma = Membres(a);
    const auto mb = Membres(b);
    std::vector<std::string> d;
    // Both lists come from Membres, so they have the same length and order, and index i names the
    // same member in each. Only b's value is kept after its first '=': "lBeep=3" against "lBeep=0"
    // gives "lBeep=3 | 0".
    for (size_t i = 0; i < ma.size(); ++i)
        if (ma[i] != mb[i])
            d.push_back(ma[i] + " | " + mb[i].substr(mb[i].find('=') + 1));
    return d;
}

// Copies the same members Membres lists, assigning the line, field, input zone and key objects
// whole rather than member by member.
inline void CopieEcran(cEcran& dst, cEcran& src)
{
    dst.lBeep = src.lBeep;
    dst.iEffacement = src.iEffacement;
    dst.iTypelecteur = src.iTypelecteur;
    dst.lFont = src.lFont;
    dst.iNbColonne = src.iNbColonne;
    dst.iNbLigne = src.iNbLigne;
    for (int k = 1; k <= 25; ++k) {
        auto& l = *dst.MonAffichage(k);
        const auto& ls = *src.MonAffichage(k);
        l = ls;
        auto& c = *dst.MonChamps(k);
        c = *src.MonChamps(k);
    }
    *dst.MonActivationSaisie() = *src.MonActivationSaisie();
    *dst.MesTouches() = *src.MesTouches();
}

// An input zone with every member away from both its initial and its reset value.
inline void RemplitSaisie(cActivationSaisie& s, int ligne, int colonne, int mini, int maxi)
{
    // Each value differs from what estReinitialisee expects after a reset (iLaser 3 against 1,
    // codes 41 to 46 against 32), so a reset that leaves a member alone is caught.
    s.iLaser = 3;
    s.lClavier = 7;
    for (int n = 1; n <= 6; ++n)
        s.codesBarresPossible(n) = static_cast<uint8_t>(40 + n);
    s.iShift = 1;
    s.iPoint = 1;
    s.SetSpace(1);
    s.SetX(colonne);
    s.SetY(ligne);
    // Narrowed to int16_t as the members are; the test cases stay well inside that range.
    s.iMinimum = static_cast<int16_t>(mini);
    s.iMaximum = static_cast<int16_t>(maxi);
    s.iSecret = 1;
    s.iSaisieMasseStandard = 1;
    s.iSaisieMasseRapide = 1;
    s.sDefaut = "defaut";
    s.lTypeTexte = 2;
    s.lFont = 3;
    // These two are the members estReinitialisee expects to survive a reset, as "*" and 42.
    s.sDefautChar = "*";
    s.lEcranSuivantSaisieInterne = 42;
}

// One screen with every member away from its initial value: all 25 lines and fields (some
// past 16 or 20 columns), an input zone, every key linked, text types and fonts.
inline void RemplitEcranRiche(cEcran& e, int modele)
{
    e.lBeep = 3;
    e.iEffacement = 0;
    e.iTypelecteur = static_cast<int16_t>(modele);
    e.lFont = 2;
    e.iNbColonne = 24;
    e.iNbLigne = 20;
    for (int k = 1; k <= 25; ++k) {
        auto& l = *e.MonAffichage(k);
        // The text is cut to 3 + k % 9 characters: k = 1 gives "L1-a", k = 8 gives "L8-abcdefgh",
        // k = 9 gives "L9-".
        l.sTexte = "L" + std::to_string(k) + "-abcdefghijklmnop";
        l.sTexte.resize(static_cast<size_t>(3 + k % 9));
        l.SetX((3 * k) % 22);
        l.SetY(k + 1);
        l.lTypeTexte = static_cast<int16_t>(1 + k % 2);
        l.lFont = static_cast<int16_t>(1 + k % 3);
        auto& c = *e.MonChamps(k);
        c.SetX((5 * k) % 23);
        c.SetY(k + 2);
        // Field lengths run 1 to 6.
        c.SetLongueur(1 + k % 6);
        c.sTexte = "v" + std::to_string(k);
    }
    RemplitSaisie(*e.MonActivationSaisie(), 2, 4, 3, 30);
    auto& t = *e.MesTouches();
    for (int k = 0; k < cTouches::kNbTouches; ++k) {
        // Targets k + 2 are all at least 2, so none equals a cleared target of 0.
        t.setFlag(k, 1);
        t.setTarget(k, static_cast<int16_t>(k + 2));
    }
}

struct Affichage {
    int lignes;
    int colonnes;
};

// Options of a seeded document.
struct Graine {
    // Seeds the generator; the same seed gives the same document with a given standard library.
    uint32_t graine = 1;
    // Input zones only within their own row (not wrapping onto the next).
    bool saisieSurSaLigne = false;
    // What a 4x16 document keeps after a round trip: text types 0, F5 to F9 off, iLaser <= 2.
    bool comme4x16 = false;
};

// A document that fits a display of l lines and c columns: lines and fields past it cleared,
// absent lines and fields on it at column -1, input zones inside the display.
inline void RemplitDocument(EtatGenerateur& etat, Affichage a, const Graine& g)
{
    std::mt19937 alea(g.graine);
    // Both bounds are included, so entre(0, 1) yields 0 or 1; a new distribution is built on each
    // call.
    auto entre = [&alea](int bas, int haut) { return std::uniform_int_distribution<int>(bas, haut)(alea); };
    const int W = a.colonnes;
    for (int i = 1; i <= EtatGenerateur::kEcrans; ++i) {
        cEcran& e = etat.Ecran(i);
        e.lBeep = entre(0, 9);
        e.iEffacement = static_cast<int16_t>(entre(0, 1));
        e.lFont = static_cast<int16_t>(entre(0, 2));
        // The column count is 16 whatever the display width.
        e.iNbColonne = 16;
        e.iNbLigne = static_cast<int16_t>(a.lignes);
        for (int k = 1; k <= 25; ++k) {
            auto& l = *e.MonAffichage(k);
            auto& c = *e.MonChamps(k);
            l.lFont = static_cast<int16_t>(entre(0, 3));
            if (k > 20 || k <= a.lignes) {
                l.lTypeTexte = static_cast<int16_t>(g.comme4x16 ? 0 : entre(0, 2));
                // One display line in five is absent, with its line and field both at column -1;
                // lines past 20 are refilled below anyway.
                if (entre(0, 4) == 0 && k <= 20) {
                    l.SetX(-1);
                    c.SetX(-1);
                } else {
                    const int x = entre(0, W - 1);
                    l.SetX(x);
                    // The text length is at most W - x, so the text ends by column W: W = 16 and x
                    // = 12 allow up to 4 characters.
                    l.sTexte = std::string(static_cast<size_t>(entre(0, W - x)), static_cast<char>('a' + k));
                    // A field may start at W itself, and then its length is 0.
                    const int xc = entre(0, W);
                    c.SetX(xc);
                    c.SetLongueur(entre(0, W - xc));
                }
            }
            if (k > 20) {
                // Beyond the display lines: anything, never touched.
                l.SetX(entre(-3, 40));
                l.sTexte = std::string(static_cast<size_t>(entre(0, 30)), 'z');
                c.SetX(entre(-3, 40));
                c.SetLongueur(entre(0, 40));
            }
        }
        auto& s = *e.MonActivationSaisie();
        s.iLaser = static_cast<int16_t>(g.comme4x16 ? entre(0, 2) : entre(0, 4));
        s.lClavier = entre(0, 3);
        for (int n = 1; n <= 6; ++n)
            s.codesBarresPossible(n) = static_cast<uint8_t>(32 + entre(0, 31));
        s.iShift = static_cast<int16_t>(entre(0, 1));
        s.iPoint = static_cast<int16_t>(entre(0, 1));
        s.SetSpace(static_cast<int16_t>(entre(0, 1)));
        s.iSecret = static_cast<int16_t>(entre(0, 1));
        s.sDefaut = std::string(static_cast<size_t>(entre(0, 5)), 'd');
        s.lTypeTexte = static_cast<int16_t>(g.comme4x16 ? 0 : entre(0, 2));
        s.lFont = static_cast<int16_t>(entre(0, 2));
        s.sDefautChar = entre(0, 1) ? "_" : " ";
        s.lEcranSuivantSaisieInterne = entre(0, 100);
        // One screen in six has no input zone: column -1 and both limits 0.
        if (entre(0, 5) == 0) {
            s.SetX(-1);
            s.iMaximum = 0;
            s.iMinimum = 0;
        } else {
            // Rows count from 0, so the last display row is lignes - 1.
            const int r = entre(0, a.lignes - 1);
            const int x = entre(0, W - 1);
            s.SetY(r);
            s.SetX(x);
            // The room is either the rest of the row or what remains of the display after the
            // start, capped at 64: 4 lines of 16, row 2 and column 5 give min(64, 2 × 16 - 5) =
            // 27.
            const int place = g.saisieSurSaLigne ? W - x : std::min(64, (a.lignes - r) * W - x);
            s.iMaximum = static_cast<int16_t>(entre(0, place));
            // The minimum is drawn up to the maximum, so a seeded zone never has its limits
            // crossed.
            s.iMinimum = static_cast<int16_t>(entre(0, s.iMaximum));
        }
        auto& t = *e.MesTouches();
        for (int k = 0; k < cTouches::kNbTouches; ++k) {
            // Indexes 14 to 18 are the keys F5 to F9 that comme4x16 leaves off.
            const bool f5f9 = k >= 14 && k <= 18;
            t.setFlag(k, static_cast<int16_t>(g.comme4x16 && f5f9 ? 0 : entre(0, 1)));
            t.setTarget(k, static_cast<int16_t>(g.comme4x16 && f5f9 ? 0 : entre(0, 100)));
        }
    }
}

// A chart laid out as the designer lays out a new document, at the default level.
inline void RemplitGraphe(Graphe& g, Affichage a, int modele)
{
    g.DispositionNouveau(a.lignes, a.colonnes);
    // EtendueBoites takes the model code, so the box extent depends on the model as well as on the
    // display size.
    g.EtendueBoites(modele);
}
