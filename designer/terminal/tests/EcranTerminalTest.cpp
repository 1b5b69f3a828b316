/*
 * Checks EcranTerminal both ways. Affiche lays a screen's text (black), fields (blue '#') and
 * input zone (red) onto the LigneAffichage lines and sets the key frames; Lit reads coloured lines
 * back into the screen. The fixture fixes a model and gives each display line that model's width,
 * types text with a pen as a user would, and reads colours as letters. The last case shows a
 * screen and reads it back for models 1 to 8, expecting every value and the serialised frame
 * unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EcranTerminal.h"
#include "EtatGenerateur.h"
#include "TableModeles.h"
#include "ecran/cEcran.h"

namespace {
// Short names for the three pens used in the expectations.
constexpr uint32_t N = LigneAffichage::kNoir;
constexpr uint32_t B = LigneAffichage::kBleu;
constexpr uint32_t R = LigneAffichage::kRouge;

struct BancEcran : ::testing::Test {
    EtatGenerateur etat;
    EcranTerminal ecran;

    // Fixes the model, then caps every display line at the model's column count.
    void Modele(int code)
    {
        etat.FixeModele(code);
        for (auto& l : ecran.RTF)
            l.FixeLongueurMax(etat.iNbColonnesModele);
    }
    std::string Couleurs(int k) const
    {
        std::string s;
        const auto& l = ecran.RTF[static_cast<size_t>(k)];
        // Any colour other than the three pens shows as '.', for example the uncoloured blanks
        // before text placed at a column.
        for (int p = 0; p < l.Longueur(); ++p)
            s += l.Couleur(p) == B ? 'b' : l.Couleur(p) == R ? 'r' : l.Couleur(p) == N ? 'n' : '.';
        return s;
    }
    // Types text with a pen at a column of line k, as the user would.
    void Ecrit(int k, int colonne, const std::string& texte, uint32_t stylo)
    {
        auto& l = ecran.RTF[static_cast<size_t>(k)];
        // Pads with black blanks up to the column, so reading back sees those blanks as text.
        while (l.Longueur() < colonne) {
            l.Selectionne(l.Longueur(), 0);
            l.Tape(' ', N);
        }
        // Selects the characters to be overwritten, at most up to the line's end, so typing
        // replaces rather than inserts.
        l.Selectionne(colonne, std::min(static_cast<int>(texte.size()), l.Longueur() - colonne));
        for (char c : texte)
            l.Tape(static_cast<unsigned char>(c), stylo);
    }
    ravlin::ecran::cActivationSaisie& Saisie(int n = 1) { return *etat.Ecran(n).MonActivationSaisie(); }
};
}

TEST_F(BancEcran, NewDocumentShowsNothing)
{
    Modele(3);
    ecran.Affiche(etat, 1);
    // An empty screen gives empty lines tagged "0" and no key frames.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(ecran.RTF[static_cast<size_t>(k)].Texte(), "");
        EXPECT_EQ(ecran.RTF[static_cast<size_t>(k)].Tag(), "0");
    }
    for (bool c : ecran.Cadres)
        EXPECT_FALSE(c);
}

TEST_F(BancEcran, LayersOverlayTextZoneThenField)
{
    Modele(3);
    cEcran& e = etat.Ecran(1);
    e.MonAffichage(1)->sTexte = "ABCDEFGH";
    e.MonAffichage(1)->SetX(2);
    e.MonChamps(1)->SetX(4);
    e.MonChamps(1)->SetLongueur(3);
    e.MonAffichage(2)->sTexte = "abcdef";
    e.MonAffichage(2)->lTypeTexte = 1;
    e.MonChamps(2)->SetX(3);
    e.MonChamps(2)->SetLongueur(2);
    Saisie().SetY(1);
    Saisie().SetX(1);
    Saisie().iMaximum = 3;
    Saisie().sDefautChar = " ";
    e.MesTouches()->iF3 = 1;
    e.MesTouches()->i7 = 5;
    ecran.Affiche(etat, 1);
    EXPECT_EQ(ecran.RTF[1].Texte(), "  AB###FGH");
    EXPECT_EQ(Couleurs(1), "..nnbbbnnn");
    EXPECT_EQ(ecran.RTF[2].Texte(), "a@@##f");
    EXPECT_EQ(Couleurs(2), "nrrbbn");
    EXPECT_TRUE(ecran.RTF[2].Marquee());
    EXPECT_FALSE(ecran.RTF[1].Marquee());
    // Frames follow the usable keys: F3 is frame 12, and a nonzero i7 lights frame 7.
    for (int k = 0; k < 25; ++k)
        EXPECT_EQ(ecran.Cadres[static_cast<size_t>(k)], k == 12 || k == 7) << k;
}

TEST_F(BancEcran, InputZoneWrapsAndStaysInsideTheDisplay)
{
    struct Cas {
        int code, x, y, maximum;
        std::string l1, l2, l3;
    };
    const Cas cas[] = {
        {3, 10, 0, 20, "          ______", "______________", ""},
        {3, 10, 0, 6, "          ______", "", ""},
        {3, 0, 3, 40, "", "", ""},              // line 4 only: the rest is cut at the display's end
        {3, 16, 0, 4, "", "", ""},              // beyond the last column
        {3, 2, 4, 4, "", "", ""},               // below the last line
        {3, -3, 0, 4, "", "", ""},
        {7, 20, 1, 6, "", "                    ____", "__"},
    };
    for (const Cas& c : cas) {
        Modele(c.code);
        etat.LibereEcran(1);
        Saisie().SetX(c.x);
        Saisie().SetY(c.y);
        Saisie().iMaximum = static_cast<int16_t>(c.maximum);
        ecran.Affiche(etat, 1);
        EXPECT_EQ(ecran.RTF[1].Texte(), c.l1) << c.x << "," << c.y;
        EXPECT_EQ(ecran.RTF[2].Texte(), c.l2) << c.x << "," << c.y;
        EXPECT_EQ(ecran.RTF[3].Texte(), c.l3) << c.x << "," << c.y;
        // The 40-cell zone on the last line keeps only its 16 cells.
        if (c.y == 3 && c.code == 3) {
            EXPECT_EQ(ecran.RTF[4].Texte(), std::string(16, '_'));
        }
    }
}

TEST_F(BancEcran, ReadingBackLinesAndFields)
{
    Modele(4);
    Ecrit(1, 3, "#####", B);
    Ecrit(2, 0, "AB", N);
    Ecrit(2, 2, "##", B);
    Ecrit(2, 4, "CD", N);
    Ecrit(2, 8, "###", B);
    Ecrit(3, 2, "    ", B);  // typed blanks with the blue pen are "#"
    ecran.RTF[5].FixeMarque(true);
    ecran.Lit(etat, 1);
    cEcran& e = etat.Ecran(1);
    EXPECT_EQ(e.MonAffichage(1)->sTexte, "   ");  // the typed leading blanks are black text
    EXPECT_EQ(e.MonChamps(1)->GetX(), 3);
    EXPECT_EQ(e.MonChamps(1)->GetLongueur(), 5);
    EXPECT_EQ(e.MonAffichage(2)->sTexte, "AB  CD  ");  // the blanks typed before the second run
    EXPECT_EQ(e.MonChamps(2)->GetX(), 2);
    EXPECT_EQ(e.MonChamps(2)->GetLongueur(), 2);  // the second blue run is not kept
    EXPECT_EQ(e.MonChamps(3)->GetLongueur(), 4);
    // An empty line reads back with X −1 for both text and field.
    EXPECT_EQ(e.MonAffichage(4)->sTexte, "");
    EXPECT_EQ(e.MonAffichage(4)->GetX(), -1);
    EXPECT_EQ(e.MonChamps(4)->GetX(), -1);
    EXPECT_EQ(e.MonAffichage(5)->lTypeTexte, 1);
    EXPECT_EQ(e.MonAffichage(6)->lTypeTexte, 0);
    // The screen records the model's line count and code; with no red cell there is no input zone,
    // so iMaximum is 0.
    EXPECT_EQ(e.iNbLigne, 8);
    EXPECT_EQ(e.iTypelecteur, 4);
    EXPECT_EQ(Saisie().iMaximum, 0);
}

TEST_F(BancEcran, InputZoneScan)
{
    struct Ligne {
        int k, colonne;
        std::string texte;
    };
    struct Cas {
        const char* nom;
        int code;
        std::vector<Ligne> rouge;
        int16_t minimumAvant;
        int maximum, x, y, minimum;
        std::string remplissage;
    };
    const Cas cas[] = {
        {"line 1 from column 0", 3, {{1, 0, "abc"}}, 5, 3, 0, 0, 3, "a"},
        {"line 2 leaves the minimum", 3, {{2, 0, "abc"}}, 2, 3, 0, 1, 2, "a"},
        {"continued from line 1", 3, {{1, 13, "xyz"}, {2, 0, "12345"}}, 5, 8, 13, 0, 3, "x"},
        {"line 2 end goes on to line 3", 3, {{2, 10, "------"}, {3, 0, "----"}}, 0, 10, 10, 1, 0, "-"},
        {"a second zone is lost", 3, {{1, 0, "ab"}, {3, 0, "cdef"}}, 0, 2, 0, 0, 0, "a"},
        {"line 3 ending in red, nothing on 4", 3, {{3, 12, "wxyz"}}, 0, 4, 12, 2, 0, "w"},
        {"cap of 64 on codes 1 and 2", 1, {{1, 0, std::string(16, 'a')}, {2, 0, std::string(16, 'a')},
                                           {3, 0, std::string(16, 'a')}, {4, 0, std::string(16, 'a')},
                                           {5, 0, "zz"}}, 0, 64, 0, 0, 0, "a"},
        {"line 1 lowers the minimum", 6, {}, 127, 128, 0, 0, 16, "a"},
        {"a minimum above the capped zone follows it", 6, {}, -1, 128, 0, 1, 128, "a"},
        {"zone typed as blanks", 3, {{1, 4, "  "}}, 0, 2, 4, 0, 0, "@"},
    };
    for (const Cas& c : cas) {
        Modele(c.code);
        for (auto& l : ecran.RTF)
            l.FixeTexte("");
        etat.LibereEcran(1);
        Saisie().iMinimum = c.minimumAvant;
        for (const Ligne& l : c.rouge)
            Ecrit(l.k, l.colonne, l.texte, R);
        if (c.code == 6) {
            if (c.minimumAvant < 0)
                Saisie().iMinimum = 200;
            for (int k = c.minimumAvant < 0 ? 2 : 1; k <= 10; ++k)
                Ecrit(k, 0, std::string(16, 'a'), R);
        }
        ecran.Lit(etat, 1);
        EXPECT_EQ(Saisie().iMaximum, c.maximum) << c.nom;
        EXPECT_EQ(Saisie().GetX(), c.x) << c.nom;
        EXPECT_EQ(Saisie().GetY(), c.y) << c.nom;
        EXPECT_EQ(Saisie().iMinimum, c.minimum) << c.nom;
        EXPECT_EQ(Saisie().sDefautChar, c.remplissage) << c.nom;
    }
}

TEST_F(BancEcran, NoZoneKeepsTheInputSettings)
{
    Modele(3);
    Saisie().SetX(5);
    Saisie().SetY(2);
    Saisie().iMinimum = 7;
    Saisie().iMaximum = 9;
    Saisie().sDefautChar = "*";
    ecran.Lit(etat, 1);
    // With no red cell, Lit only clears iMaximum; position, minimum and fill character keep their
    // values.
    EXPECT_EQ(Saisie().iMaximum, 0);
    EXPECT_EQ(Saisie().GetX(), 5);
    EXPECT_EQ(Saisie().GetY(), 2);
    EXPECT_EQ(Saisie().iMinimum, 7);
    EXPECT_EQ(Saisie().sDefautChar, "*");
}

TEST_F(BancEcran, LinesBeyondTheModelAreEmptiedUpToTwenty)
{
    Modele(7);
    cEcran& e = etat.Ecran(1);
    for (int k = 1; k <= 25; ++k) {
        e.MonAffichage(k)->sTexte = "t" + std::to_string(k);
        e.MonChamps(k)->SetLongueur(2);
        e.MonChamps(k)->SetX(10);
    }
    Modele(2);
    ecran.Lit(etat, 1);
    EXPECT_EQ(e.MonAffichage(5)->sTexte, "");
    EXPECT_EQ(e.MonAffichage(20)->GetX(), 0);
    EXPECT_EQ(e.MonChamps(20)->GetLongueur(), 0);
    EXPECT_EQ(e.MonAffichage(21)->sTexte, "t21");
    EXPECT_EQ(e.MonChamps(25)->GetLongueur(), 2);
    EXPECT_EQ(e.MonAffichage(25)->GetY(), 24);
    Modele(7);
    // Reading under model 7 records 20 lines, 16 columns and font 0.
    ecran.Lit(etat, 1);
    EXPECT_EQ(e.iNbColonne, 16);
    EXPECT_EQ(e.iNbLigne, 20);
    EXPECT_EQ(e.lFont, 0);
}

// A screen as the editor itself writes one, shown and read back, comes back unchanged.
TEST_F(BancEcran, DocumentToDisplayToDocumentIsTheIdentity)
{
    // One Valeurs per line. The input settings and the screen header are then packed into the same
    // five slots.
    struct Valeurs {
        std::string texte;
        int32_t x, type, champX, champLongueur;
        bool operator==(const Valeurs&) const = default;
    };
    auto lit = [](cEcran& e) {
        std::vector<Valeurs> v;
        for (int k = 1; k <= 25; ++k)
            v.push_back({e.MonAffichage(k)->sTexte, e.MonAffichage(k)->GetX(), e.MonAffichage(k)->lTypeTexte,
                         e.MonChamps(k)->GetX(), e.MonChamps(k)->GetLongueur()});
        auto& s = *e.MonActivationSaisie();
        v.push_back({s.sDefautChar, s.GetX(), s.GetY(), s.iMaximum, s.iMinimum});
        v.push_back({"", e.iTypelecteur, e.iNbLigne, e.iNbColonne, e.lFont});
        return v;
    };
    for (int code = 1; code <= 8; ++code) {
        Modele(code);
        const int lignes = etat.iNbLignesModele, colonnes = etat.iNbColonnesModele;
        cEcran& e = etat.Ecran(1);
        for (int k = 1; k <= 20; ++k) {
            auto& a = *e.MonAffichage(k);
            auto& c = *e.MonChamps(k);
            const bool vide = k == 3 || k == 4;
            a.sTexte = k <= lignes && !vide ? "L" + std::to_string(k) + " x" : "";
            a.SetX(k > lignes ? 0 : vide ? -1 : k % 3);
            a.lTypeTexte = k <= lignes && k % 2 == 0 ? 1 : 0;
            c.SetX(k > lignes ? 0 : k == 4 ? -1 : colonnes - 7);
            c.SetLongueur(k > lignes || k == 4 ? 0 : 3);
        }
        auto& s = *e.MonActivationSaisie();
        // From the end of line 3 to the end of line 4.
        s.SetX(colonnes - 2);
        s.SetY(2);
        s.iMaximum = static_cast<int16_t>(colonnes + 2);
        s.iMinimum = 2;
        s.sDefautChar = "_";
        e.iTypelecteur = static_cast<int16_t>(code);
        e.lFont = 0;
        e.iNbColonne = 16;
        e.iNbLigne = static_cast<int16_t>(lignes);
        const auto avant = lit(e);
        // The serialised frame is compared too, so the check covers the screen as a whole.
        const std::string trame = e.RenvoieTrameEcran();

        ecran.Affiche(etat, 1);
        ecran.Lit(etat, 1);
        const auto apres = lit(e);
        for (size_t i = 0; i < avant.size(); ++i)
            EXPECT_EQ(apres[i], avant[i]) << "model " << code << ", item " << i + 1;
        EXPECT_EQ(e.RenvoieTrameEcran(), trame) << code;
        // Releasing screen 1 lets the next model start from empty data.
        etat.LibereEcran(1);
    }
}
