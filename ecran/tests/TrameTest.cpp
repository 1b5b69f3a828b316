/*
 * Tests how cEcran builds a screen frame. RenvoieTrameEcran joins a header, one record per sent
 * display line merged with its field, the key part from cTouches and the input part from
 * cActivationSaisie. RenvoieMessage wraps the same content in an addressed form. The cases cover
 * which lines each reader model sends, the column and cut rules of the line merge, the byte coding
 * of keys and input settings, and which BASIC error a bad value raises. Building keeps display
 * texts and columns as set, may cut field values, and creates parts that are missing.
 */
#include <gtest/gtest.h>

#include "ecran/cEcran.h"
#include "platform/text/BasicErrors.h"

using namespace ravlin::ecran;
using ravlin::text::InvalidCallError;
using ravlin::text::OverflowError;

namespace {

// The screen of the worked example: two lines, one field, four keys, an input zone.
std::shared_ptr<cEcran> exemple() {
    auto e = std::make_shared<cEcran>();
    e->iTypelecteur = 3;
    e->MonAffichage(1)->sTexte = "ARTICLE";
    e->MonAffichage(2)->sTexte = "QTE:";
    // Field 2 starts at column 5 with room for 6 characters, so "12 PCS" fits whole, and the
    // column 4 left empty by "QTE:" is sent as a blank.
    e->MonChamps(2)->SetX(5);
    e->MonChamps(2)->SetLongueur(6);
    e->MonChamps(2)->sTexte = "12 PCS";
    auto t = e->MesTouches();
    t->i0 = 1;
    t->iF1 = 1;
    t->iFlecheBas = 1;
    t->iEntree = 1;
    auto s = e->MonActivationSaisie();
    s->SetX(5);
    s->SetY(3);
    s->iMinimum = 1;
    s->iMaximum = 13;
    return e;
}

// The line part that a screen with one display line (and maybe one field) sends.
std::string lignePart(const std::string& frame) {
    // header "10", then everything up to the key part "2" + 6 characters
    return frame.substr(2, frame.size() - 2 - 7);
}

}  // namespace

TEST(Trame, WorkedExample) {
    auto e = exemple();
    EXPECT_EQ(e->RenvoieTrameEcran(),
              "10100000700ARTICLE100011100QTE: 12 PCS2!0 0! 311      05030113001@_");
    EXPECT_EQ(e->MonChamps(2)->sTexte, "12 PCS");
    EXPECT_EQ(e->MonAffichage(2)->sTexte, "QTE:");
    EXPECT_EQ(e->MonAffichage(2)->GetX(), 0);
}

TEST(Trame, AddressedFormOfTheWorkedExample) {
    auto e = exemple();
    const std::string m = e->RenvoieMessage(9, 2, 3, 4);
    // Unlike the plain frame, the addressed form carries the blank inside the field value as '@'.
    EXPECT_EQ(m, std::string("W\x89") + "000400300210" + "100000700ARTICLE100011100QTE: 12@PCS" +
                     "2!0 0! " + "311      05030113001@_");
    EXPECT_THROW(e->RenvoieMessage(-1, 0, 0, 0), InvalidCallError);
    EXPECT_THROW(e->RenvoieMessage(256, 0, 0, 0), InvalidCallError);
    // The first argument must be 0..255. From these cases, values below 128 get 128 added (9 gives
    // 0x89, 127 gives 255), while 200 is sent unchanged.
    EXPECT_EQ(static_cast<unsigned char>(e->RenvoieMessage(127, 0, 0, 0)[1]), 255);
    EXPECT_EQ(static_cast<unsigned char>(e->RenvoieMessage(200, 0, 0, 0)[1]), 200);
}

TEST(Trame, FreshScreen) {
    auto e = std::make_shared<cEcran>();
    // A fresh screen sends no line record and no input part, only the header "10" and the key
    // part, which is '2' followed by six blanks.
    EXPECT_EQ(e->RenvoieTrameEcran(), "102      ");
    e->iEffacement = 2;
    e->lBeep = -3;
    EXPECT_EQ(e->RenvoieTrameEcran(), "-32      ");
}

TEST(Trame, LinesSentByModelCode) {
    auto e = std::make_shared<cEcran>();
    e->MonAffichage(9)->sTexte = "NEUF";
    e->MonAffichage(21)->sTexte = "XXI";
    e->MonAffichage(5)->sTexte = "CINQ";
    const struct {
        int model;
        bool line5, line9;
    } cases[] = {{0, false, false}, {3, false, false}, {4, true, false}, {5, true, false}, {6, true, true}, {8, true, true}, {20, true, true}};
    for (const auto& c : cases) {
        e->iTypelecteur = static_cast<std::int16_t>(c.model);
        const std::string f = e->RenvoieTrameEcran();
        EXPECT_EQ(f.find("CINQ") != std::string::npos, c.line5) << c.model;
        EXPECT_EQ(f.find("NEUF") != std::string::npos, c.line9) << c.model;
        EXPECT_EQ(f.find("XXI"), std::string::npos) << c.model;
    }
    e->iTypelecteur = 6;
    EXPECT_NE(e->RenvoieTrameEcran().find("10008" "04" "00" "NEUF") , std::string::npos);  // line 9 on row 8
}

TEST(Trame, AtSignsOfLinesTravelAsBlanks) {
    auto e = std::make_shared<cEcran>();
    e->MonAffichage(1)->sTexte = "A@B";
    // A '@' in a display line is sent as a blank in the plain frame but kept in the addressed
    // message.
    EXPECT_EQ(lignePart(e->RenvoieTrameEcran()), "1000003" "00" "A B");
    EXPECT_NE(e->RenvoieMessage(1, 0, 0, 0).find("A@B"), std::string::npos);
}

TEST(Trame, LineMergeCases) {
    const struct {
        const char* name;
        const char* texte;
        int colonne;
        const char* champ;
        int colonneChamp;
        int longueur;
        const char* part;        // line part of the frame
        const char* champApres;  // field value after building
    } cases[] = {
        {"field cut and wins", "1234567", 0, "ABCDE", 0, 3, "1000007" "00" "ABC4567", "ABC"},
        {"leading blanks of a field", "", 0, "  X", 4, 5, "1040003" "00" "  X", "  X"},
        {"column", "AB", 3, "", 0, 0, "1030002" "00" "AB", ""},
        {"leading blanks of a text", " AB", 2, "", 0, 0, "1030002" "00" "AB", ""},
        {"negative column counts as 0", "AB", -4, "", 0, 0, "1000002" "00" "AB", ""},
        {"length 0 drops the value", "AB", 0, "XYZ", 5, 0, "1000002" "00" "AB", ""},
        {"blank of a text leaves what is under", "A C", 0, "B", 1, 1, "1000003" "00" "ABC", "B"},
        {"gap between text and field", "AB", 0, "Z", 4, 1, "1000005" "00" "AB  Z", "Z"},
        {"all blank", "   ", 2, "", 0, 0, "", ""},
        {"field beyond column 110", "", 0, "Q", 110, 1, "", "Q"},
        {"folded field, plain text", "\xE9", 0, "\xE9", 2, 1, "1000003" "00" "\xE9 e", "\xE9"},
    };
    for (const auto& c : cases) {
        auto e = std::make_shared<cEcran>();
        e->MonAffichage(1)->sTexte = c.texte;
        e->MonAffichage(1)->SetX(c.colonne);
        e->MonChamps(1)->sTexte = c.champ;
        e->MonChamps(1)->SetX(c.colonneChamp);
        e->MonChamps(1)->SetLongueur(c.longueur);
        EXPECT_EQ(lignePart(e->RenvoieTrameEcran()), c.part) << c.name;
        // Only the field value may change, being cut to its length or emptied at length 0; the
        // line's text and column stay as they were set.
        EXPECT_EQ(e->MonChamps(1)->sTexte, c.champApres) << c.name;
        EXPECT_EQ(e->MonAffichage(1)->sTexte, c.texte) << c.name;
        EXPECT_EQ(e->MonAffichage(1)->GetX(), c.colonne) << c.name;
    }
}

TEST(Trame, LongTextIsCutAt110Columns) {
    auto e = std::make_shared<cEcran>();
    e->MonAffichage(1)->sTexte = std::string(120, 'Z');
    // A 120-character text is cut to 110 columns, and its length then takes three digits.
    EXPECT_EQ(lignePart(e->RenvoieTrameEcran()), "1" "00" "00" "110" "0" "0" + std::string(110, 'Z'));
    e->MonAffichage(1)->lTypeTexte = 2;
    e->MonAffichage(1)->lFont = -1;
    e->MonAffichage(1)->SetY(-5);
    e->MonAffichage(1)->sTexte = "A";
    // Negative values are written as signed numbers: row -5 gives "-5" and font -1 gives "-1",
    // while the length stays two digits ("01").
    EXPECT_EQ(lignePart(e->RenvoieTrameEcran()), "1000-501" "2-1" "A");
}

TEST(Trame, KeyBytes) {
    cTouches t;
    EXPECT_EQ(t.RenvoieMessage(), "2      ");
    t.iEsc = 1;
    // iEsc set to 1 puts character 96 in the fourth of the six key places.
    EXPECT_EQ(t.RenvoieMessage(), std::string("2   ") + char(96) + "  ");
    t.ActiveTouchesFonction();
    // Activating the function keys fills the first four places with character 127 and the fifth
    // with '!'.
    EXPECT_EQ(t.RenvoieMessage(), "2\x7F\x7F\x7F\x7F! ");
    t.DesactiveTouchesFonction();
    t.i5 = 4;  // 32 + 256: no character code
    // A key sum with no character code, like a negative key value below, raises InvalidCallError,
    // while a sum too large for 16 bits raises OverflowError.
    EXPECT_THROW(t.RenvoieMessage(), InvalidCallError);
    t.i5 = 1000;  // 64000 does not fit 16 bits
    EXPECT_THROW(t.RenvoieMessage(), OverflowError);
    t.i5 = 0;
    t.i0 = -33;
    EXPECT_THROW(t.RenvoieMessage(), InvalidCallError);
}

TEST(Trame, InputPart) {
    cActivationSaisie s;
    const struct {
        int x;
        const char* text;
    } positions[] = {{-4, "00"}, {0, "00"}, {7, "07"}, {12, "12"}, {123, "123"}};
    for (const auto& p : positions) {
        s.SetX(p.x);
        // The column sits at index 9 of the input part as two digits, or three above 99, and a
        // negative column is sent as "00".
        EXPECT_EQ(s.RenvoieMessage().substr(9, 2 + (p.x > 99)), p.text) << p.x;
    }
    s.SetX(0);
    s.iMinimum = 120;
    s.iMaximum = -5;
    // iMinimum and iMaximum follow at index 13 as unpadded numbers, filling six places here.
    EXPECT_EQ(s.RenvoieMessage().substr(13, 6), "1200-5");

    const struct {
        int shift, point;
        char mode;
    } modes[] = {{1, 1, '3'}, {1, 0, '3'}, {0, 1, '2'}, {2, 0, '1'}, {0, -1, '2'}, {0, 0, '1'}};
    for (const auto& m : modes) {
        cActivationSaisie t;
        t.iShift = static_cast<std::int16_t>(m.shift);
        t.iPoint = static_cast<std::int16_t>(m.point);
        // Index 19 is '3' when iShift is 1, otherwise '2' when iPoint is non-zero (even -1), and
        // '1' otherwise; iShift 2 therefore gives '1'.
        EXPECT_EQ(t.RenvoieMessage()[19], m.mode) << m.shift << "," << m.point;
    }

    cActivationSaisie u;
    u.lTypeTexte = -1;
    u.lFont = 2;
    // Index 20 depends on both lTypeTexte and lFont, and a font of 300 has no valid character
    // there.
    EXPECT_EQ(u.RenvoieMessage()[20], 'B');
    u.lTypeTexte = 0;
    EXPECT_EQ(u.RenvoieMessage()[20], '"');
    u.lFont = 300;
    EXPECT_THROW(u.RenvoieMessage(), InvalidCallError);

    cActivationSaisie v;
    v.iSaisieMasseStandard = 10;
    // Index 18 comes from iSaisieMasseStandard ('A' for 10, 'N' for 23) until iSaisieMasseRapide
    // is 1, which gives '1'. With the rapid value at 2, a standard value of 32767 overflows.
    EXPECT_EQ(v.RenvoieMessage()[18], 'A');
    v.iSaisieMasseStandard = 23;
    EXPECT_EQ(v.RenvoieMessage()[18], 'N');
    v.iSaisieMasseRapide = 1;
    EXPECT_EQ(v.RenvoieMessage()[18], '1');
    v.iSaisieMasseRapide = 2;
    v.iSaisieMasseStandard = 32767;
    EXPECT_THROW(v.RenvoieMessage(), OverflowError);

    cActivationSaisie w;
    w.lCodesBarresPossible2 = 65;
    w.lCodesBarresPossible6 = 255;
    w.sDefaut = "a@\xE9";
    w.iSecret = 1;
    w.lClavier = 70000;
    w.iLaser = -2;
    // The laser and keyboard values are written unpadded after the '3', and the barcode flags go
    // in as raw bytes. The default text is sent with '@' as a blank and its high bytes folded,
    // while sDefaut itself is not changed.
    EXPECT_EQ(w.RenvoieMessage(), "3-270000 A   \xFF" "000000001" "0" "1" "@" "_" "a e");
    EXPECT_EQ(w.sDefaut, "a@\xE9");
}

TEST(Trame, FillCharacterAtBecomesBlankOnlyWhenInputIsSent) {
    auto e = std::make_shared<cEcran>();
    e->MonActivationSaisie()->sDefautChar = "@";
    e->RenvoieTrameEcran();
    EXPECT_EQ(e->MonActivationSaisie()->sDefautChar, "@");
    // Only once iMaximum makes the input part be sent does the '@' fill character become a blank,
    // and that blank is stored back into sDefautChar.
    e->MonActivationSaisie()->iMaximum = 1;
    const std::string f = e->RenvoieTrameEcran();
    EXPECT_EQ(e->MonActivationSaisie()->sDefautChar, " ");
    EXPECT_EQ(f.substr(f.size() - 2), "@ ");
}

TEST(Trame, FieldValueIsFoldedDisplayTextIsNot) {
    auto e = std::make_shared<cEcran>();
    e->MonChamps(1)->SetLongueur(1);
    e->MonChamps(1)->sTexte = "\xE9";
    // A field value is folded before sending, but a display text with the same byte is sent as it
    // is.
    EXPECT_EQ(lignePart(e->RenvoieTrameEcran()), "1000001" "00" "e");
    e->MonChamps(1)->sTexte = "";
    e->MonAffichage(1)->sTexte = "\xE9";
    EXPECT_EQ(lignePart(e->RenvoieTrameEcran()), "1000001" "00" "\xE9");
}

TEST(Trame, NegativeFieldLengthFailsTheCall) {
    auto e = std::make_shared<cEcran>();
    e->MonAffichage(2)->sTexte = "X";
    e->MonChamps(1)->sTexte = "ABC";
    e->MonChamps(1)->SetLongueur(4);
    e->MonChamps(3)->SetLongueur(-1);
    // A negative length on any field fails the whole build, even for a field whose line has no
    // text.
    EXPECT_THROW(e->RenvoieTrameEcran(), InvalidCallError);
    // Lines are never left holding a merged text.
    EXPECT_EQ(e->MonAffichage(2)->sTexte, "X");
}

TEST(Trame, BuilderCreatesMissingPartsAndFieldsBeyondTheModelStayUncut) {
    auto e = std::make_shared<cEcran>();
    e->setMonAffichage(3, nullptr);
    e->setMonChamps(4, nullptr);
    e->MonChamps(5)->sTexte = "LONG VALUE";
    // Building fills the null line and field slots and creates the key and input parts. Field 5 is
    // on a line the default model does not send, so its value is not cut.
    e->RenvoieTrameEcran();
    EXPECT_TRUE(e->hasMonAffichage(3));
    EXPECT_TRUE(e->hasMonChamps(4));
    EXPECT_TRUE(e->hasMesTouches());
    EXPECT_TRUE(e->hasMonActivationSaisie());
    EXPECT_EQ(e->MonChamps(5)->sTexte, "LONG VALUE");
}
