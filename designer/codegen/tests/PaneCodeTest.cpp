/*
 * Tests CouleurLigneVB, which picks the colour of one VB line, and PaneCode, which stores lines
 * together with their colours. Lines added with AjouteLigne keep the code colour until
 * ColoreCommentaires recolours the whole pane. Texte joins the lines with CRLF, and the column
 * helpers convert between display columns (tab stops every 4) and byte places.
 */
#include <gtest/gtest.h>

#include "CouleurLigneVB.h"
#include "PaneCode.h"

// A line counts as a comment only when its quote comes first or follows tabs alone; a blank before
// the quote, empty or tab-only lines, and a comment trailing code all stay code.
TEST(CouleurLigneVB, Table)
{
    const struct {
        const char* ligne;
        std::uint32_t couleur;
    } cas[] = {
        {"'comment", kCouleurCommentaire},
        {"\t\t'after tabs", kCouleurCommentaire},
        {"  'after blanks", kCouleurCode},
        {" \t'blank then tab", kCouleurCode},
        {"\t \t'", kCouleurCode},
        {"", kCouleurCode},
        {"\t\t", kCouleurCode},
        {"\t\t\r", kCouleurCode},
        {"'\r", kCouleurCommentaire},
        {"Exit Sub", kCouleurCode},
        {"x = 1 ' trailing", kCouleurCode},
    };
    for (const auto& c : cas)
        EXPECT_EQ(CouleurLigneVB(c.ligne), c.couleur) << '"' << c.ligne << '"';
    EXPECT_EQ(kCouleurCommentaire, 32768u);
}

TEST(PaneCode, ColouringPass)
{
    PaneCode p;
    // Colouring an empty pane is allowed and leaves it empty.
    p.ColoreCommentaires();  // an empty pane
    EXPECT_EQ(p.NombreLignes(), 0u);
    EXPECT_TRUE(p.EstVide());

    for (const char* l : {"\t\t'green", "  'black", "", "\t\t", "Code", "'"})
        p.AjouteLigne(l);
    // Every line, empty ones and the last included, ends with "\r\n".
    EXPECT_EQ(p.Texte(), "\t\t'green\r\n  'black\r\n\r\n\t\t\r\nCode\r\n'\r\n");
    ASSERT_EQ(p.NombreLignes(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(p.Couleur(i), kCouleurCode) << "appended lines stay black until the pass";
    p.ColoreCommentaires();
    const std::uint32_t attendu[] = {kCouleurCommentaire, kCouleurCode, kCouleurCode,
                                     kCouleurCode,        kCouleurCode, kCouleurCommentaire};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(p.Couleur(i), attendu[i]) << i;
    EXPECT_EQ(p.Ligne(0), "\t\t'green");
    EXPECT_EQ(p.Ligne(2), "");

    // Appending after a pass keeps the colours given so far.
    p.AjouteLigne("'more");
    EXPECT_EQ(p.Couleur(0), kCouleurCommentaire);
    EXPECT_EQ(p.Couleur(6), kCouleurCode);
    p.ColoreCommentaires();
    EXPECT_EQ(p.Couleur(6), kCouleurCommentaire);

    // Vide clears the lines and resets the column width to 0.
    p.Vide();
    EXPECT_TRUE(p.EstVide());
    EXPECT_EQ(p.NombreLignes(), 0u);
    EXPECT_EQ(p.LargeurColonnes(), 0);
}

// A text holding a line feed of its own makes two lines of the pane, each with its colour.
TEST(PaneCode, LineFeedInsideAText)
{
    PaneCode p;
    p.AjouteLigne("'first\nsecond");
    p.AjouteLigne("\t'third");
    p.ColoreCommentaires();
    ASSERT_EQ(p.NombreLignes(), 3u);
    EXPECT_EQ(p.Ligne(0), "'first");
    EXPECT_EQ(p.Ligne(1), "second");
    EXPECT_EQ(p.Ligne(2), "\t'third");
    EXPECT_EQ(p.Couleur(0), kCouleurCommentaire);
    EXPECT_EQ(p.Couleur(1), kCouleurCode);
    EXPECT_EQ(p.Couleur(2), kCouleurCommentaire);
    // The widest line sets the width: "'first" and "second" take 6 columns, "\t'third" takes 4 + 6
    // = 10.
    EXPECT_EQ(p.LargeurColonnes(), 10);  // "\t'third": the tab takes 4 columns
}

// Copy assignment replaces b's "old" line with a's text and colours.
TEST(PaneCode, CopyKeepsTextAndColours)
{
    PaneCode a;
    a.AjouteLigne("'x");
    a.AjouteLigne("y");
    a.ColoreCommentaires();
    PaneCode b;
    b.AjouteLigne("old");
    b = a;
    EXPECT_EQ(b.Texte(), a.Texte());
    EXPECT_EQ(b.Couleur(0), kCouleurCommentaire);
    EXPECT_EQ(b.Couleur(1), kCouleurCode);
    // Columns for "\tab\t": the tab reaches 4, then a is 5 and b is 6, and the last tab reaches 8.
    EXPECT_EQ(PaneCode::Colonnes("\tab\t"), 8);
}

TEST(PaneCode, PlacesAndTheTextBetweenThem)
{
    PaneCode p;
    p.AjouteLigne("Sub A");
    p.AjouteLigne("\tx = 1");
    p.AjouteLigne("End Sub");
    using Place = PaneCode::Place;
    // A column gives the nearer edge of its character; a tab reaches to its stop.
    const std::pair<Place, Place> cas[] = {
        {{0, 2}, {0, 2}}, {{0, 40}, {0, 5}}, {{1, 1}, {1, 0}}, {{1, 3}, {1, 1}}, {{1, 5}, {1, 2}}, {{9, 0}, {3, 0}},
    };
    for (const auto& [colonne, place] : cas)
        EXPECT_EQ(p.PlaceEnColonne(colonne.ligne, colonne.octet), place) << colonne.ligne << " " << colonne.octet;
    // Byte 2 of "\tx = 1" lies after the tab (4 columns) and the x (1 column), giving 5.
    EXPECT_EQ(p.ColonneDe({1, 2}), 5);
    EXPECT_EQ(p.TexteEntre({1, 1}, {0, 4}), "A\r\n\t");
    EXPECT_EQ(p.TexteEntre({0, 0}, p.Fin()), p.Texte());
    EXPECT_EQ(p.TexteEntre({2, 3}, {2, 3}), "");
}
