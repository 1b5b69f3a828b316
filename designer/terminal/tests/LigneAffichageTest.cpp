#include <gtest/gtest.h>

#include <string>

#include "LigneAffichage.h"

namespace {
constexpr uint32_t N = LigneAffichage::kNoir;
constexpr uint32_t B = LigneAffichage::kBleu;
constexpr uint32_t R = LigneAffichage::kRouge;

// A line from text and one colour letter per character: n black, b blue, r red.
LigneAffichage Ligne(const std::string& texte, const std::string& couleurs, int max = 16)
{
    LigneAffichage l;
    l.FixeLongueurMax(max);
    for (size_t i = 0; i < texte.size(); ++i) {
        l.Selectionne(static_cast<int>(i), 0);
        l.FixeCouleurSelection(couleurs[i] == 'b' ? B : couleurs[i] == 'r' ? R : N);
        l.RemplaceSelection(texte.substr(i, 1));
    }
    l.Selectionne(0, 0);
    return l;
}

std::string Couleurs(const LigneAffichage& l)
{
    std::string s;
    for (int p = 0; p < l.Longueur(); ++p)
        s += l.Couleur(p) == B ? 'b' : l.Couleur(p) == R ? 'r' : 'n';
    return s;
}

void Tape(LigneAffichage& l, const std::string& texte, uint32_t stylo)
{
    for (char c : texte)
        l.Tape(static_cast<unsigned char>(c), stylo);
}
}

TEST(LigneAffichage, TypingTakesThePenAndItsFillCharacters)
{
    struct Cas {
        uint32_t stylo;
        std::string texte, couleurs;
    };
    const Cas cas[] = {{N, "a b", "nnn"}, {B, "a#b", "bbb"}, {R, "a@b", "rrr"}};
    for (const Cas& c : cas) {
        LigneAffichage l;
        Tape(l, "a b", c.stylo);
        EXPECT_EQ(l.Texte(), c.texte);
        EXPECT_EQ(Couleurs(l), c.couleurs);
        EXPECT_EQ(l.SelStart(), 3);
    }
}

TEST(LigneAffichage, AccentsFoldAndBackspaceDeletes)
{
    LigneAffichage l;
    Tape(l, "\xE9\xC7\xDF\x80", N);
    EXPECT_EQ(l.Texte(), "eCB?");
    l.Tape(8, N);
    EXPECT_EQ(l.Texte(), "eCB");
    l.Selectionne(0, 2);
    l.Tape(8, N);
    EXPECT_EQ(l.Texte(), "B");
    l.Selectionne(0, 0);
    l.Tape(8, N);  // nothing before the caret
    EXPECT_EQ(l.Texte(), "B");
    l.Tape(1, N);  // a control code inserts nothing
    EXPECT_EQ(l.Texte(), "B");
}

TEST(LigneAffichage, FullLineRefusesMoreButTakesAReplacement)
{
    for (int max : {16, 20, 24}) {
        LigneAffichage l;
        l.FixeLongueurMax(max);
        Tape(l, std::string(30, 'x'), N);
        EXPECT_EQ(l.Longueur(), max);
        l.Selectionne(2, 3);
        l.Tape('y', B);
        EXPECT_EQ(l.Longueur(), max - 2);
        EXPECT_EQ(l.Texte().substr(2, 1), "y");
        EXPECT_EQ(l.Couleur(2), B);
    }
}

TEST(LigneAffichage, SelectionIsKeptInsideTheText)
{
    LigneAffichage l = Ligne("ABCD", "nnnn");
    l.Selectionne(9, 2);
    EXPECT_EQ(l.SelStart(), 4);
    EXPECT_EQ(l.SelLength(), 0);
    l.Selectionne(2, 9);
    EXPECT_EQ(l.SelLength(), 2);
    l.DeplaceCurseur(1, false);
    l.DeplaceCurseur(3, true);
    EXPECT_EQ(l.TexteSelectionne(), "BC");
    l.DeplaceCurseur(0, true);
    EXPECT_EQ(l.TexteSelectionne(), "A");
    l.Supprime();
    EXPECT_EQ(l.Texte(), "BCD");
}

TEST(LigneAffichage, RunsByColour)
{
    LigneAffichage l = Ligne("AB##CD", "nnbbnn");
    int debut = 99;
    EXPECT_EQ(l.RenvoieTexte(N, debut), "AB  CD");
    EXPECT_EQ(debut, 0);
    EXPECT_EQ(l.RenvoieTexte(B, debut), "##");
    EXPECT_EQ(debut, 2);
    EXPECT_EQ(l.RenvoieTexte(R, debut), "");
    EXPECT_EQ(debut, -1);
    EXPECT_EQ(l.SelStart(), 0);

    LigneAffichage deux = Ligne("##   ###", "bbnnnbbb");
    EXPECT_EQ(deux.RenvoieTexte(B, debut), "##");
    EXPECT_EQ(debut, 0);
    LigneAffichage blancs = Ligne("  AB  ", "nnnnnn");
    EXPECT_EQ(blancs.RenvoieTexte(N, debut), "  AB  ");
    LigneAffichage fin = Ligne("ABCDEFGHIJKLMNO#", "nnnnnnnnnnnnnnnb");
    EXPECT_EQ(fin.RenvoieTexte(B, debut), "#");
    EXPECT_EQ(debut, 15);
    LigneAffichage vide;
    EXPECT_EQ(vide.RenvoieTexte(N, debut), "");
    EXPECT_EQ(debut, -1);
}

TEST(LigneAffichage, WritingAtAColumn)
{
    struct Cas {
        std::string texte;
        int colonne;
        std::string attendu;
    };
    const Cas cas[] = {{"xy", 2, "ABxyEFGH"}, {"xy", 7, "ABCDEFGxy"}, {"xy", 20, "ABCDEFGHxy"},
                       {"", 2, "ABCDEFGH"}, {"xy", -1, "ABCDEFGH"}};
    for (const Cas& c : cas) {
        LigneAffichage l = Ligne("ABCDEFGH", "nnnnnnnn");
        l.Selectionne(3, 2);
        l.EcritTexte(R, c.colonne, c.texte);
        EXPECT_EQ(l.Texte(), c.attendu) << c.colonne;
        EXPECT_EQ(l.SelStart(), 0);
        EXPECT_EQ(l.SelLength(), 0);
    }
}

TEST(LigneAffichage, TrailingBlanksGoFillCharactersStay)
{
    const std::pair<std::string, std::string> cas[] = {{"AB  ", "AB"}, {"    ", ""}, {"AB #", "AB #"}, {"AB@", "AB@"}};
    for (const auto& [texte, attendu] : cas) {
        LigneAffichage l = Ligne(texte, std::string(texte.size(), 'n'));
        l.Selectionne(1, 1);
        l.SupprimeEspacesFin();
        EXPECT_EQ(l.Texte(), attendu);
    }
}

TEST(LigneAffichage, PenPaintsTheSelection)
{
    struct Cas {
        uint32_t stylo;
        std::string texte, couleurs;
    };
    const Cas cas[] = {{B, "AB###F", "nnbbbn"}, {R, "AB---F", "nnrrrn"}, {N, "ABCDEF", "nnnnnn"}};
    for (const Cas& c : cas) {
        LigneAffichage l = Ligne("ABCDEF", "nnbnrn");
        l.Selectionne(2, 3);
        l.AppliquerCouleur(c.stylo, 15);
        EXPECT_EQ(l.Texte(), c.texte);
        EXPECT_EQ(Couleurs(l), c.couleurs);
        EXPECT_EQ(l.SelStart(), 2);
        EXPECT_EQ(l.SelLength(), 0);
    }
    // A caret at the last column takes one fill character: the line is then full.
    LigneAffichage l = Ligne(std::string(15, 'a'), std::string(15, 'n'));
    l.Selectionne(15, 0);
    l.AppliquerCouleur(R, 15);
    EXPECT_EQ(l.Texte(), std::string(15, 'a') + "-");
    EXPECT_EQ(l.Couleur(15), R);
    // Elsewhere a caret gains nothing.
    LigneAffichage m = Ligne("abc", "nnn");
    m.Selectionne(1, 0);
    m.AppliquerCouleur(B, 15);
    EXPECT_EQ(m.Texte(), "abc");
}

TEST(LigneAffichage, MarksAndSingleCharacters)
{
    LigneAffichage l = Ligne("ABCDEFGHIJKLMNOr", "nnnnnnnnnnnnnnnr");
    EXPECT_FALSE(l.Marquee());
    EXPECT_EQ(l.BackColor(), 0xE0E0E0u);
    l.FixeMarque(true);
    EXPECT_EQ(l.Tag(), "1");
    EXPECT_EQ(l.BackColor(), 0xC0C0C0u);
    l.FixeMarque(false);
    EXPECT_EQ(l.Tag(), "0");
    l.Selectionne(3, 2);
    EXPECT_EQ(l.RenvoieCaractere(R, 15), "r");
    EXPECT_EQ(l.RenvoieCaractere(B, 15), "");
    EXPECT_EQ(l.RenvoieCaractere(R, 16), "");
    EXPECT_EQ(l.SelStart(), 3);
    EXPECT_EQ(l.SelLength(), 2);
}
