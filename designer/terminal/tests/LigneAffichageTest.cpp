/*
 * Tests LigneAffichage, one display line of bounded length in which each character carries a
 * colour, black, blue or red, together with a caret or selection. The helpers build a line one
 * character at a time by replacing an empty selection at the end under a pen colour, read the
 * colours back as one letter each, and type a string key by key. The cases cover typing, folding
 * of accented bytes, selection limits, colour runs, writing at a column, painting with a pen,
 * paste, cut and the undo history.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "LigneAffichage.h"

namespace {
// Short names for the three colours, used in every case table.
constexpr uint32_t N = LigneAffichage::kNoir;
constexpr uint32_t B = LigneAffichage::kBleu;
constexpr uint32_t R = LigneAffichage::kRouge;

// A line from text and one colour letter per character: n black, b blue, r red.
LigneAffichage Ligne(const std::string& texte, const std::string& couleurs, int max = 16)
{
    LigneAffichage l;
    l.FixeLongueurMax(max);
    for (size_t i = 0; i < texte.size(); ++i) {
        // An empty selection at i is the caret at the end of the text, so each replacement appends
        // one character.
        l.Selectionne(static_cast<int>(i), 0);
        l.FixeCouleurSelection(couleurs[i] == 'b' ? B : couleurs[i] == 'r' ? R : N);
        l.RemplaceSelection(texte.substr(i, 1));
    }
    // The built line is left with the caret at its start.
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
    // A typed blank becomes '#' under the blue pen and '@' under the red one and stays a blank
    // under black; the caret ends after the third character.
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
    // The accented bytes fold to plain letters and 0x80, having no plain letter, becomes '?'.
    EXPECT_EQ(l.Texte(), "eCB?");
    l.Tape(8, N);
    EXPECT_EQ(l.Texte(), "eCB");
    l.Selectionne(0, 2);
    // With a selection, backspace deletes the selection rather than the character before it.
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
        // Typing over a selection of three replaces it with one character, so a full line shrinks
        // by two.
        l.Tape('y', B);
        EXPECT_EQ(l.Longueur(), max - 2);
        EXPECT_EQ(l.Texte().substr(2, 1), "y");
        EXPECT_EQ(l.Couleur(2), B);
    }
}

TEST(LigneAffichage, SelectionIsKeptInsideTheText)
{
    LigneAffichage l = Ligne("ABCD", "nnnn");
    // The start is clamped to the text length and the length to what remains after the start.
    l.Selectionne(9, 2);
    EXPECT_EQ(l.SelStart(), 4);
    EXPECT_EQ(l.SelLength(), 0);
    l.Selectionne(2, 9);
    EXPECT_EQ(l.SelLength(), 2);
    l.DeplaceCurseur(1, false);
    // Moving with extension keeps the anchor at 1, so moving to 3 selects "BC" and then moving to
    // 0 selects "A".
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
    // Characters of other colours come back as blanks and debut receives the first column of the
    // colour; a colour absent from the line gives an empty string and -1.
    EXPECT_EQ(l.RenvoieTexte(N, debut), "AB  CD");
    EXPECT_EQ(debut, 0);
    EXPECT_EQ(l.RenvoieTexte(B, debut), "##");
    EXPECT_EQ(debut, 2);
    EXPECT_EQ(l.RenvoieTexte(R, debut), "");
    EXPECT_EQ(debut, -1);
    EXPECT_EQ(l.SelStart(), 0);

    LigneAffichage deux = Ligne("##   ###", "bbnnnbbb");
    // Only the first blue run comes back here, the one at column 0.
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
    // The text overwrites from the column and may run past the end; a column beyond the end
    // appends, and an empty text or a negative column leaves the line unchanged. The selection is
    // collapsed to 0 in every case.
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
    // Trailing blanks are removed, but '#' and '@' stay even at the end.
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
    // Blue writes '#' and red '-' over the selected characters; black puts plain letters back,
    // including the blue 'C' and red 'E' of the starting line. The selection then collapses to its
    // start.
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
    // An unmarked line has background 0xE0E0E0 and a marked one 0xC0C0C0, with the tag "1" or "0".
    EXPECT_EQ(l.BackColor(), 0xE0E0E0u);
    l.FixeMarque(true);
    EXPECT_EQ(l.Tag(), "1");
    EXPECT_EQ(l.BackColor(), 0xC0C0C0u);
    l.FixeMarque(false);
    EXPECT_EQ(l.Tag(), "0");
    l.Selectionne(3, 2);
    // A character comes back only when the one at that column has the given colour; column 16 is
    // past the end, and the selection is left as it was.
    EXPECT_EQ(l.RenvoieCaractere(R, 15), "r");
    EXPECT_EQ(l.RenvoieCaractere(B, 15), "");
    EXPECT_EQ(l.RenvoieCaractere(R, 16), "");
    EXPECT_EQ(l.SelStart(), 3);
    EXPECT_EQ(l.SelLength(), 2);
}

TEST(LigneAffichage, PasteIsTypedWithThePenWithinTheLength)
{
    struct Cas {
        std::string ligne;
        int debut, longueur;
        std::string colle;
        uint32_t stylo;
        std::string texte, couleurs;
    };
    // Colle reports whether the text changed and Annule reports the same for undoing it. A paste
    // is cut to fit the free length, so the full line refuses "x" and keeps "xy" of "xyz" in place
    // of two characters; a paste left empty, such as a lone tab, keeps the selection instead of
    // deleting it.
    const Cas cas[] = {
        {"ABCD", 2, 0, "xy", N, "ABxyCD", "nnnnnn"},
        {"ABCD", 1, 2, "\xE9t\xE9 \x80", B, "Aete#?D", "nbbbbbn"},  // accents folded, the euro sign "?"
        {"ABCD", 4, 0, "a b\r\nsecond", R, "ABCDa@b", "nnnnrrr"},     // the first line only
        {"ABCD", 0, 0, "\tx\x01y", N, "xyABCD", "nnnnnn"},             // no control code
        {"ABCDEFGHIJKLMN", 14, 0, "123456", B, "ABCDEFGHIJKLMN12", "nnnnnnnnnnnnnnbb"},
        {"ABCDEFGHIJKLMNOP", 3, 0, "x", N, "ABCDEFGHIJKLMNOP", "nnnnnnnnnnnnnnnn"},
        {"ABCDEFGHIJKLMNOP", 3, 2, "xyz", R, "ABCxyFGHIJKLMNOP", "nnnrrnnnnnnnnnnn"},
        {"ABCD", 1, 1, "\t", N, "ABCD", "nnnn"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.colle);
        LigneAffichage l = Ligne(c.ligne, std::string(c.ligne.size(), 'n'));
        l.Selectionne(c.debut, c.longueur);
        const bool change = c.texte != c.ligne;
        EXPECT_EQ(l.Colle(c.colle, c.stylo), change);
        EXPECT_EQ(l.Texte(), c.texte);
        EXPECT_EQ(Couleurs(l), c.couleurs);
        EXPECT_EQ(l.Annule(), change);
        EXPECT_EQ(l.Texte(), c.ligne);
    }
}

TEST(LigneAffichage, CutAndUndoStepBackThroughTheEdits)
{
    LigneAffichage l = Ligne("AB##CD", "nnbbnn");
    EXPECT_FALSE(l.Annule());
    l.Selectionne(1, 3);
    // The cut returns the removed characters, colours included in the history.
    EXPECT_EQ(l.Coupe(), "B##");
    EXPECT_EQ(l.Texte(), "ACD");
    Tape(l, "x", R);
    l.Selectionne(0, 0);
    // With no selection Supprime deletes the character after the caret, here the leading 'A'.
    l.Supprime();
    l.Selectionne(0, 3);
    l.AppliquerCouleur(B, 15);
    EXPECT_EQ(l.Texte(), "###");
    // What changes nothing is not kept: a cut of nothing, a character refused by a full line.
    l.Selectionne(1, 0);
    EXPECT_EQ(l.Coupe(), "");
    l.FixeLongueurMax(3);
    Tape(l, "y", N);
    // Four edits were kept, cut, typed 'x', delete and paint, so undo walks back through them in
    // reverse order to the starting line.
    const std::pair<std::string, std::string> avant[] = {{"xCD", "rnn"}, {"AxCD", "nrnn"}, {"ACD", "nnn"}, {"AB##CD", "nnbbnn"}};
    for (const auto& [texte, couleurs] : avant) {
        EXPECT_TRUE(l.Annule());
        EXPECT_EQ(l.Texte(), texte);
        EXPECT_EQ(Couleurs(l), couleurs);
    }
    // Undoing the last edit restores the selection it was made with.
    EXPECT_EQ(l.SelStart(), 1);
    EXPECT_EQ(l.SelLength(), 3);
    EXPECT_FALSE(l.Annule());
    // A new content forgets the edits.
    l.FixeLongueurMax(16);
    Tape(l, "z", N);
    ASSERT_EQ(l.Texte(), "AzCD");
    l.FixeTexte("NEUF");
    EXPECT_FALSE(l.Annule());
}

TEST(LigneAffichage, SelectAllAndWords)
{
    LigneAffichage l = Ligne("AB  CDE F", "nnnnnnnnn");
    // Each triple is the position given, then the expected start and length: inside "CDE" selects
    // it, a blank run selects its blanks, and a position at or past the end selects the last word
    // "F".
    const std::array<std::array<int, 3>, 5> cas{{{5, 4, 3}, {2, 2, 2}, {0, 0, 2}, {9, 8, 1}, {12, 8, 1}}};
    for (const auto& [position, debut, longueur] : cas) {
        l.SelectionneMot(position);
        EXPECT_EQ(l.SelStart(), debut) << position;
        EXPECT_EQ(l.SelLength(), longueur) << position;
    }
    l.SelectionneTout();
    EXPECT_EQ(l.SelStart(), 0);
    EXPECT_EQ(l.SelLength(), 9);
}
