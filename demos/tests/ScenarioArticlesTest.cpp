/*
 * Tests TableArticles and ScenarioArticles against a ControleEnregistreur. Each Banc loads the
 * demo articles and sends the scenario's journal into a string, and message() feeds one terminal
 * event to Transition, returning only the calls that event caused. The cases cover the per-screen
 * answers, browsing with wraparound, lookup and quantity edits, counting, empty and overflowing
 * input, connection lines per text set and language, and the timer-driven query progress.
 */
#include <gtest/gtest.h>

#include "ControleEnregistreur.h"
#include "ScenarioArticles.h"

namespace {
using Appels = std::vector<std::string>;

// table and controle are declared before scenario, which is built with both, so they exist first.
struct Banc {
    TableArticles table;
    ControleEnregistreur controle;
    std::string journal;
    ScenarioArticles scenario;

    explicit Banc(const TextesDemo& t = TextesDemo::kKorvanet, int langue = 1) : scenario(table, controle, t)
    {
        // The lambda captures this, so a Banc must stay where it was built.
        scenario.journal = [this](const std::string& l) { journal += l; };
        scenario.ChargerArticles();
        // Language 1 gives French lines; 2 and 0 give English ones.
        scenario.DemoLanguage = langue;
    }
    Appels message(int adresse, int mode, int ecran, const std::string& donnees)
    {
        controle.appels.clear();
        scenario.Transition(donnees, static_cast<int16_t>(adresse), static_cast<int16_t>(mode),
                            static_cast<int16_t>(ecran), 0);
        return controle.prendre();
    }
};

TEST(TableArticles, DemoArticlesFillRowsOneToSix)
{
    Banc b;
    // RowCount counts the header row 0 plus six articles.
    EXPECT_EQ(b.table.RowCount(), 7);
    EXPECT_EQ(b.table.ArticleCount(), 6);
    EXPECT_EQ(b.table.Row(0), (TableArticles::Ligne{"CODE ARTICLE", "DESIGNATION", "QUANTITE"}));
    EXPECT_EQ(b.table.Row(6), (TableArticles::Ligne{"666", "Disque Dur 20Go", "2"}));
    // Codes are matched after trimming spaces; an unknown code gives an empty tArticle.
    EXPECT_EQ(b.table.FindArticle(" 111 "), (tArticle{"111", "Carte Mere A9V", 5}));
    EXPECT_EQ(b.table.FindArticle("999"), tArticle{});
    // Only rows 1..6 hold articles; row 0, negative rows and rows past the end give an empty
    // tArticle.
    EXPECT_EQ(b.table.GetArticleRow(0), tArticle{});
    EXPECT_EQ(b.table.GetArticleRow(-3), tArticle{});
    EXPECT_EQ(b.table.GetArticleRow(7), tArticle{});
    EXPECT_EQ(b.table.GetArticleRow(2), (tArticle{"222", "Microprocesseur", 9}));
}

TEST(TableArticles, CodeEqualToAHeaderAddsARowAndKeepsTheHeader)
{
    Banc b;
    // Row 0 is never matched by code, so this adds row 7.
    b.table.AddArticleRow({"CODE ARTICLE", "x", 1});
    EXPECT_EQ(b.table.Row(0)[1], "DESIGNATION");
    EXPECT_EQ(b.table.Row(7), (TableArticles::Ligne{"CODE ARTICLE", "x", "1"}));
    // An existing code replaces its row in place, and negative quantities are kept.
    b.table.AddArticleRow({"111", "Autre", -4});
    EXPECT_EQ(b.table.Row(1), (TableArticles::Ligne{"111", "Autre", "-4"}));
    EXPECT_EQ(b.table.ArticleCount(), 7);
}

// Each row: address, mode, screen, data, the calls the control receives.
struct Cas {
    const char* nom;
    int adresse, mode, ecran;
    const char* donnees;
    Appels attendu;
};

TEST(ScenarioArticles, ScreenTable)
{
    // Mode 1 is a key, 2 typed data and 3 a scan. A browse starts at article 1, with its row
    // number padded to three digits and the quantity right-aligned as " 5". Addresses above 100 or
    // below 0 get no answer.
    const std::vector<Cas> cas = {
        {"menu ENT browses", 5, 1, 1, "ENT",
         {"SetLine 1 [001]", "SetLine 2 [111]", "SetLine 3 [Carte Mere A9V]", "SetLine 4 [ 5]", "SetNextScreen 7"}},
        {"menu 3 browses", 5, 1, 4, "3",
         {"SetLine 1 [001]", "SetLine 2 [111]", "SetLine 3 [Carte Mere A9V]", "SetLine 4 [ 5]", "SetNextScreen 7"}},
        {"menu other key", 5, 1, 2, "4", {}},
        {"menu data", 5, 2, 3, "ENT", {}},
        {"lookup found", 5, 2, 5, "111",
         {"SetLine 2 [111]", "SetLine 3 [Carte Mere A9V]", "SetDefaultInput [5]", "SetNextScreen 10"}},
        {"lookup by scan", 5, 3, 5, "222",
         {"SetLine 2 [222]", "SetLine 3 [Microprocesseur]", "SetDefaultInput [9]", "SetNextScreen 10"}},
        {"lookup missing", 5, 2, 5, "999", {"SetLine 2 [999]", "SetNextScreen 16"}},
        {"key with no article", 6, 1, 5, "F1", {"SetLine 2 [F1]", "SetNextScreen 16"}},
        {"query start", 5, 1, 8, "ENT",
         {"SetLine 1 [                ]", "SetLine 2 [  RECHERCHE...  ]", "SetLine 3 [     0 %        ]",
          "SetLine 4 [                ]", "SetNextScreen 0"}},
        {"query other key", 5, 1, 8, "1", {}},
        {"screen 10 key", 5, 1, 10, "ENT", {}},
        {"screen 11 key", 5, 1, 11, "ENT", {}},
        {"screen 12 any key", 5, 1, 12, "F3",
         {"SetLine 1 [001]", "SetLine 2 [111]", "SetLine 3 [Carte Mere A9V]", "SetLine 4 [ 5]", "SetNextScreen 7"}},
        {"screen 13 data", 5, 2, 13, "x", {}},
        {"screen 9 back to 1", 5, 1, 9, "ENT", {"SetNextScreen 1"}},
        {"screen 14 back to 1", 5, 2, 14, "x", {"SetNextScreen 1"}},
        {"screen 0 back to 1", 5, 1, 0, "x", {"SetNextScreen 1"}},
        {"screen 16 back to 1", 5, 1, 16, "ENT", {"SetNextScreen 1"}},
        {"address above 100", 101, 1, 1, "ENT", {}},
        {"negative address", -1, 1, 9, "ENT", {}},
        {"address 0 works", 0, 1, 1, "ENT",
         {"SetLine 1 [001]", "SetLine 2 [111]", "SetLine 3 [Carte Mere A9V]", "SetLine 4 [ 5]", "SetNextScreen 7"}},
    };
    // A fresh Banc per case, so no browse or current article carries over.
    for (const Cas& c : cas) {
        Banc b;
        EXPECT_EQ(b.message(c.adresse, c.mode, c.ecran, c.donnees), c.attendu) << c.nom;
    }
}

TEST(ScenarioArticles, BrowseWrapsAtBothEnds)
{
    Banc b;
    b.message(5, 1, 1, "ENT");
    // Browsing up from article 1 wraps to 6; down from 6 wraps back to 1.
    Appels a = b.message(5, 1, 7, "UP");
    EXPECT_EQ(a[0], "SetLine 1 [006]");
    EXPECT_EQ(a[1], "SetLine 2 [666]");
    EXPECT_EQ(b.message(5, 1, 7, "DWN")[0], "SetLine 1 [001]");
    EXPECT_EQ(b.message(5, 1, 7, "DWN")[0], "SetLine 1 [002]");
    EXPECT_EQ(b.message(5, 1, 7, "ENT"), Appels{});
    EXPECT_EQ(b.message(5, 2, 7, "UP"), Appels{});
    // Reaching screen 7 without starting a browse: row 0 goes up to the last article.
    EXPECT_EQ(b.message(9, 1, 7, "UP")[0], "SetLine 1 [006]");
    // BrowseArticle is indexed by terminal address.
    EXPECT_EQ(b.scenario.BrowseArticle[9], (tArticle{"666", "Disque Dur 20Go", 2}));
}

TEST(ScenarioArticles, LookupThenNewQuantity)
{
    Banc b;
    b.message(5, 2, 5, "111");
    // Typed data on screen 10 replaces the current article's quantity and returns to screen 5.
    EXPECT_EQ(b.message(5, 2, 10, "12"), Appels{"SetNextScreen 5"});
    EXPECT_EQ(b.table.Row(1)[2], "12");
    // Text that isn't a number is stored as 0.
    b.message(5, 2, 10, "abc");
    EXPECT_EQ(b.table.Row(1)[2], "0");
    // A key on screen 5 shows the last article again.
    EXPECT_EQ(b.message(5, 1, 5, "F2")[0], "SetLine 2 [111]");
}

TEST(ScenarioArticles, CountingNewAndKnownCodes)
{
    Banc b;
    EXPECT_EQ(b.message(5, 2, 6, "999"),
              (Appels{"SetNextScreen 6", "SetLine 3 [1]", "SetLine 4 [1]", "SetDefaultInput [999]"}));
    EXPECT_EQ(b.table.Row(7), (TableArticles::Ligne{"999", "Ref. Article 7", "1"}));
    // The padded code still matches 111, whose 5 becomes 6.
    b.message(5, 2, 6, " 111 ");
    EXPECT_EQ(b.table.Row(1)[2], "6");
    // ENT on screen 6 counts the current article once more: 6 becomes 7.
    EXPECT_EQ(b.message(5, 1, 6, "ENT")[2], "SetLine 4 [7]");
    // Screen 11 adds a typed quantity, rounded halves to even; line 3 shows the entry.
    Appels a = b.message(5, 2, 11, "2.5");
    // 7 + 2.5 = 9.5, which rounds to the even 10.
    EXPECT_EQ(a, (Appels{"SetNextScreen 6", "SetLine 3 [2.5]", "SetLine 4 [10]", "SetDefaultInput [111]"}));
    b.message(5, 2, 5, "333");
    b.message(5, 2, 11, "4.5");  // 3 + 4.5 = 7.5 -> 8
    EXPECT_EQ(b.table.Row(3)[2], "8");
    // 8 - 20 = -12; totals may go negative.
    b.message(5, 2, 11, "-20");
    EXPECT_EQ(b.table.Row(3)[2], "-12");
}

TEST(ScenarioArticles, TerminalInputNeverCorruptsTheGrid)
{
    // No current article: screens 6, 10 and 11 leave the grid alone and answer without lines.
    Banc b;
    EXPECT_EQ(b.message(7, 1, 6, "ENT"), Appels{"SetNextScreen 6"});
    EXPECT_EQ(b.message(7, 2, 6, ""), Appels{"SetNextScreen 6"});
    EXPECT_EQ(b.message(7, 3, 6, "   "), Appels{"SetNextScreen 6"});
    EXPECT_EQ(b.message(7, 2, 10, "5"), Appels{"SetNextScreen 5"});
    EXPECT_EQ(b.message(7, 2, 11, "5"), Appels{"SetNextScreen 6"});
    EXPECT_EQ(b.table.RowCount(), 7);
    // Quantities that would leave 32 bits change nothing.
    b.message(7, 2, 5, "111");
    b.message(7, 2, 10, "2147483647");
    EXPECT_EQ(b.table.Row(1)[2], "2147483647");
    // Adding 1 to 2147483647 would overflow, so the total stays.
    EXPECT_EQ(b.message(7, 2, 6, "111")[2], "SetLine 4 [2147483647]");
    EXPECT_EQ(b.message(7, 2, 11, "1e30")[2], "SetLine 4 [2147483647]");
    b.message(7, 2, 5, "111");
    // 9e99 as a new quantity is out of range, so the row keeps its old value.
    b.message(7, 2, 10, "9e99");
    EXPECT_EQ(b.table.Row(1)[2], "2147483647");
}

TEST(ScenarioArticles, ConnectionLinesOfBothProgramsInBothLanguages)
{
    struct Ligne {
        const TextesDemo* t;
        int langue, mode;
        const char* attendu;
    };
    // Mode 0 is a connection and mode 9 a disconnection. The reader number is padded to width 2,
    // and the k24 English lines end with a space before \r\n.
    const Ligne lignes[] = {
        {&TextesDemo::kKorvanet, 1, 0, "Connection du lecteur :  5\r\n"},
        {&TextesDemo::kKorvanet, 2, 0, "Reader #  5 is connected.\r\n"},
        {&TextesDemo::kKorvanet, 1, 9, "D\xE9" "connection du lecteur :  5\r\n"},
        {&TextesDemo::kKorvanet, 2, 9, "Reader #  5 is not connected.\r\n"},
        {&TextesDemo::k24, 1, 0, "Connexion du lecteur :  5\r\n"},
        {&TextesDemo::k24, 2, 0, "Reader #  5 is connected. \r\n"},
        {&TextesDemo::k24, 1, 9, "D\xE9" "connexion du lecteur :  5\r\n"},
        {&TextesDemo::k24, 0, 9, "Reader #  5 is not connected. \r\n"},
    };
    for (const Ligne& l : lignes) {
        Banc b(*l.t, l.langue);
        const Appels a = b.message(5, l.mode, 3, "");
        EXPECT_EQ(b.journal, l.attendu);
        // Only a connection is answered, with screen 1.
        EXPECT_EQ(a, l.mode == 0 ? Appels{"SetNextScreen 1"} : Appels{});
    }
    Banc b24(TextesDemo::k24, 2);
    // The two text sets centre the English query line differently.
    EXPECT_EQ(b24.message(5, 1, 8, "ENT")[1], "SetLine 2 [   QUERY ...    ]");
    Banc bk(TextesDemo::kKorvanet, 2);
    EXPECT_EQ(bk.message(5, 1, 8, "ENT")[1], "SetLine 2 [    QUERY ...   ]");
}

TEST(ScenarioArticles, QueryRunsToScreenNineForEveryTerminal)
{
    for (const TextesDemo* t : {&TextesDemo::kKorvanet, &TextesDemo::k24}) {
        Banc b(*t, 1);
        // Two terminals, at addresses 0 and 100, start a query.
        b.message(0, 1, 8, "ENT");
        b.message(100, 1, 8, "ENT");
        b.controle.appels.clear();
        Appels attendu;
        // Each tick adds 25% and sends each terminal five calls: four lines, then SendScreen with
        // its address and screen 0.
        for (int pourcent : {25, 50, 75}) {
            b.scenario.Timer1_Timer();
            const std::string ligne3 = "SetLine 3 [    " + std::string(pourcent < 100 ? " " : "") +
                                       std::to_string(pourcent) + " %]";
            const Appels tour = b.controle.prendre();
            ASSERT_EQ(tour.size(), 10u);
            EXPECT_EQ(tour[1], "SetLine 2 [  RECHERCHE..   ]");
            EXPECT_EQ(tour[2], ligne3);
            EXPECT_EQ(tour[4], "SendScreen 0 0");
            EXPECT_EQ(tour[9], "SendScreen 100 0");
        }
        // The tick that would reach 100% sends screen 9 to both terminals instead.
        b.scenario.Timer1_Timer();
        EXPECT_EQ(b.controle.prendre(), (Appels{"SendScreen 0 9", "SendScreen 100 9"}));
        b.scenario.Timer1_Timer();
        EXPECT_EQ(b.controle.prendre(), Appels{});
        // After screen 9 the progress is back to 0 and further ticks send nothing.
        EXPECT_EQ(b.scenario.QueryProgress[0], 0);
    }
}
}
