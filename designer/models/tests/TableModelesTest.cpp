/*
 * Checks the model table, its display classes, the confirmation rule and the terminal layouts
 * against one another, including the nullptr, Aucune and false answers for codes outside 1 to 8.
 */
#include <gtest/gtest.h>

#include "DispositionTerminal.h"
#include "TableModeles.h"

TEST(TableModeles, RowsInCodeOrder)
{
    const auto& m = TableModeles::Modeles();
    ASSERT_EQ(m.size(), 8u);
    EXPECT_STREQ(m[0].image, "tK31.pfo");
    EXPECT_STREQ(m[3].image, "K54.pfo");
    EXPECT_STREQ(m[4].image, "TK5437.pfo");
    EXPECT_STREQ(m[6].libelle, "QV-K76 Selk");
    // K54 and K5437 share the status text; only their menu captions differ.
    EXPECT_STREQ(m[3].libelle, m[4].libelle);
    EXPECT_STRNE(m[3].menu, m[4].menu);
    // Each code finds its own row, and LignesAffichees agrees with that row's line count.
    for (int code = 1; code <= 8; ++code) {
        const ModeleTerminal* row = TableModeles::ParCode(code);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->code, code);
        EXPECT_EQ(TableModeles::LignesAffichees(code), row->lignes);
    }
    EXPECT_EQ(TableModeles::ParCode(0), nullptr);
    EXPECT_EQ(TableModeles::ParCode(9), nullptr);
    EXPECT_EQ(TableModeles::LignesAffichees(9), 0);
}

TEST(TableModeles, DisplayClasses)
{
    // Models with the same display size share a class. Models 6, 7 and 8 all have 20 lines but
    // differ in columns, so each has its own class.
    EXPECT_EQ(TableModeles::Classe(1), TableModeles::Classe(3));
    EXPECT_EQ(TableModeles::Classe(4), TableModeles::Classe(5));
    EXPECT_NE(TableModeles::Classe(6), TableModeles::Classe(7));
    EXPECT_NE(TableModeles::Classe(7), TableModeles::Classe(8));
    EXPECT_EQ(TableModeles::Classe(0), ClasseAffichage::Aucune);
    EXPECT_EQ(TableModeles::Classe(-3), ClasseAffichage::Aucune);
}

TEST(TableModeles, ConfirmationWhenTheDisplayShrinks)
{
    struct Cas {
        int nouveau, precedent;
        bool demandee;
    };
    // Each case reads nouveau, precedent, expected answer. {3, 4, true} goes from 8 x 16 down to 4
    // x 16, while {7, 8, false} widens from 20 to 24 columns. Previous codes 0, 9 and -1 never
    // ask.
    const Cas cas[] = {
        {1, 3, false}, {3, 4, true}, {2, 8, true}, {4, 5, false}, {5, 4, false}, {4, 6, true},
        {6, 5, false}, {6, 7, true}, {6, 8, true}, {7, 8, false}, {7, 6, false}, {8, 7, true},
        {8, 6, false}, {8, 8, false}, {3, 0, false}, {8, 9, false}, {1, -1, false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TableModeles::ConfirmationRequise(c.nouveau, c.precedent), c.demandee)
            << c.precedent << " -> " << c.nouveau;
}

TEST(DispositionTerminal, EveryModelHasItsDisplaySize)
{
    for (int code = 1; code <= 8; ++code) {
        const DispositionTerminal* d = DispositionParCode(code);
        ASSERT_NE(d, nullptr);
        const ModeleTerminal* m = TableModeles::ParCode(code);
        EXPECT_EQ(d->code, code);
        // A layout's line count and maximum text length must match the model's display lines and
        // columns.
        EXPECT_EQ(d->nbLignes, m->lignes);
        EXPECT_EQ(d->longueurMax, m->colonnes);
    }
    EXPECT_EQ(DispositionParCode(0), nullptr);
    EXPECT_EQ(DispositionScanner().code, 0);
}
