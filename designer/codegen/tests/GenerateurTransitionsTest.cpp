/*
 * Tests that GenerateurTransitions writes the VB transition procedure for a screen document into a
 * PaneCode. Each expected line is rebuilt with helper functions and compared one by one. Entete
 * and Prologue give the fixed opening, Bloc opens the If for one screen, BrancheTouche and
 * BrancheSaisie give the key and input branches, and Corps gives the body both branches share. The
 * fixture holds the generator state, the control name, a progress spy and an event-pass counter.
 * Genere builds a fresh generator on every call, so changes made to etat or ctl between calls are
 * picked up.
 */
#include <gtest/gtest.h>

#include "CouleurLigneVB.h"
#include "GenerateurTransitions.h"
#include "PaneCode.h"
#include "SnippetsMembres.h"
#include "TextesCode.h"
#include "ecran/cEcran.h"

namespace {
using Lignes = std::vector<std::string>;
// Star rule that frames comment sections in the generated VB; Entete, Prologue and Bloc all use
// it.
const std::string BAR = "'****************************************************************";

// Copies every line of the pane into a vector, so a whole output can be compared with a single
// EXPECT_EQ.
Lignes LignesDe(const PaneCode& p)
{
    Lignes l;
    for (size_t i = 0; i < p.NombreLignes(); ++i)
        l.emplace_back(p.Ligne(i));
    return l;
}

void Ajoute(Lignes& l, const Lignes& autres)
{
    l.insert(l.end(), autres.begin(), autres.end());
}

// Header of the procedure: 18 listed lines, 9 digit lines from the loop, then 7 more, for the 34
// lines that NewDocumentGivesHeaderAndPrologueOnly asserts.
Lignes Entete(const std::string& ctl)
{
    Lignes l{"Private Sub " + ctl +
                 "_Transition(ByVal sData As String, ByVal iTerAdress As Integer, ByVal iMode As Integer, ByVal iScreen "
                 "As Integer, ByVal iSynchro As Integer)",
             BAR,
             "'sData: 'T281",
             "'iTerAdress: 'T45",
             "'",
             "'iMode:",
             "'       0 -> 'T323",
             "'       1 -> 'T51",
             "'       2 -> T282",
             "'       3 -> 'T283",
             "'       9 -> T284",
             "'",
             "'iScreen: T46",
             "'iSynchro: T50",
             BAR,
             "''T55",
             "'   T56  sData",
             "'   0:        \"0\""};
    // For d = '5' this gives "'   5:        \"5\"        F5:        \"F5\"".
    for (char d = '1'; d <= '9'; ++d)
        l.push_back(std::string("'   ") + d + ":        \"" + d + "\"        F" + d + ":        \"F" + d + "\"");
    Ajoute(l, {"'   'T57\t\t\"LFT\"", "'   T58\t\t\"RGT\"", "'   'T59\t\t\"UP\"", "'   T60\t\t\"DWN\"",
               "'   'T61\t\t\t\"ESC\"", "'   T62\t\t\t\"ENT\"", BAR});
    return l;
}

// Opening code that always follows the header: 19 lines, which with the header's 34 make the 53
// lines of a document where no screen answers.
Lignes Prologue(const std::string& ctl)
{
    return {"'",
            BAR,
            "'T330",
            BAR,
            "Dim iSetLineError as iSetLineStatus",
            "Dim iSetNextScreenError as iSetNextScreenStatus",
            "'",
            BAR,
            "''T63",
            BAR,
            "'T64",
            "''T65",
            BAR,
            "If iMode = 0 Then",
            "\t'T66",
            "\tCall " + ctl + ".SetNextScreen(?)",
            "\tExit Sub",
            "End If",
            ""};
}

// Shared branch body at the given tab depth: 8 comment lines, then one SetLine call per line (4 by
// default), then 10 more lines ending with Exit Sub.
Lignes Corps(int tabs, int lignes = 4, const std::string& ctl = "RavlinKvtRF1")
{
    const std::string i(static_cast<size_t>(tabs), '\t');
    Lignes l{i + "''T79", i + "'", i + " ", i + "'T303", i + "'T301", i + "' Type : iSetLineStatus",
             i + "'         slOk = 0", i + "'         slLineNotValid = 1"};
    for (int n = 1; n <= lignes; ++n)
        l.push_back(i + "iSetLineError= " + ctl + ".SetLine( " + std::to_string(n) + ",\"?\")");
    Ajoute(l, {i + "'T80", i + "Call " + ctl + ".SetDefaultInput ( \"?\" )", i + " ", i + "T304", i + "'T301",
               i + "' Type : iSetNextScreenStatus", i + "'         snsOk = 0", i + "'         snsScreenNotValid = 1",
               i + "iSetNextScreenError=" + ctl + ".SetNextScreen(?)", i + "Exit Sub"});
    return l;
}

// The space put before the number and the one after "=" make a double space, e.g. "If iScreen =  7
// Then".
Lignes Bloc(int ecran)
{
    const std::string n = " " + std::to_string(ecran);
    return {"", BAR, "''T67" + n, BAR, "If iScreen = " + n + " Then"};
}

// One key's branch at two tabs: its comment, the sData test, the body at three tabs, End If, and a
// line holding only two tabs.
Lignes BrancheTouche(const std::string& commentaire, const std::string& nom)
{
    Lignes l{"\t\t" + commentaire, "\t\tif sData=\"" + nom + "\" then"};
    Ajoute(l, Corps(3));
    Ajoute(l, {"\t\tEnd If", "\t\t"});
    return l;
}

// Input branch for iMode 2 or 3, with its body at two tabs.
Lignes BrancheSaisie()
{
    Lignes l{"\t''T69", "\tIf iMode = 2 or iMode = 3 Then", "\t\t'T68", ""};
    Ajoute(l, Corps(2));
    l.push_back("\tEnd If");
    return l;
}

// Fixture shared by the transition tests; ctl can be changed before Genere to try another control
// name.
struct Transitions : ::testing::Test {
    EtatGenerateur etat;
    std::string ctl = "RavlinKvtRF1";
    ProgressionEspion progression;
    // Counts calls to the event-pass callback given to the generator.
    int passes = 0;
    PaneCode tampon;

    // With the table filled this way, each text shows up in the output as T followed by its
    // number, e.g. text 303 as "T303".
    void SetUp() override { TextesNumerotes(etat.Texte); }

    // A second call gives the same text as the first (ProgressAndEventPasses), so tampon does not
    // keep earlier output.
    void Genere()
    {
        GenerateurTransitions g(etat, ctl);
        g.setProgression(&progression);
        g.setPasseEvenements([this] { ++passes; });
        g.GenereTransitionsVB(tampon);
    }

    // Sets key k's flag and target on a screen; the values are narrowed to int16_t.
    void Touche(int ecran, int k, int drapeau, int cible)
    {
        auto& t = *etat.Ecran(ecran).MesTouches();
        t.setFlag(k, static_cast<int16_t>(drapeau));
        t.setTarget(k, static_cast<int16_t>(cible));
    }
    // Sets the maximum and the standard and fast mass-entry values of a screen's input activation.
    void Saisie(int ecran, int maximum, int standard, int rapide)
    {
        auto& s = *etat.Ecran(ecran).MonActivationSaisie();
        s.iMaximum = static_cast<int16_t>(maximum);
        s.iSaisieMasseStandard = static_cast<int16_t>(standard);
        s.iSaisieMasseRapide = static_cast<int16_t>(rapide);
    }

    // Screens covering each rule of what answers and what does not.
    void Document()
    {
        // Only a key with flag 1 and target 0 gets a branch: on screen 1, key 0 does, while key 1
        // (target 12) and key 2 (flag 0) do not.
        Touche(1, 0, 1, 0);   // open
        Touche(1, 1, 1, 12);  // leads to a screen
        Touche(1, 2, 0, 0);   // not enabled
        Saisie(1, 5, 0, 0);
        // Screen 2 has no answering key and no input settings, so it writes no block.
        Touche(2, 3, 1, 12);
        Touche(2, 23, 0, 0);
        // Going by the golden lines, screens 3 and 5 write nothing, while screen 4 gets an input
        // branch for iMode 3 alone.
        Saisie(3, 10, 0, 1);  // fast mass entry alone
        Saisie(4, 10, 2, 1);  // standard mass entry
        Saisie(5, 0, 3, 0);   // no input zone
        // Screen 6 is only reached, with nothing set, and writes no block either.
        etat.Ecran(6);
        Touche(7, 14, 1, 0);  // F5
        Touche(7, 24, 1, 0);  // Enter
        Saisie(7, 4, 0, 0);
        // Screen 100 is the highest number checked; its block holds only the key branch, since no
        // input is set.
        Touche(100, 19, 1, 0);  // left arrow
    }
};
}  // namespace

// With nothing set, the output is the header plus the prologue (34 + 19 = 53 lines), and screens 1
// to 100 must still not exist afterwards.
TEST_F(Transitions, NewDocumentGivesHeaderAndPrologueOnly)
{
    Genere();
    Lignes attendu = Entete(ctl);
    ASSERT_EQ(attendu.size(), 34u);
    Ajoute(attendu, Prologue(ctl));
    EXPECT_EQ(LignesDe(tampon), attendu);
    EXPECT_EQ(tampon.NombreLignes(), 53u);
    // Nothing of the document is created by reading it.
    for (int i = 1; i <= 100; ++i)
        EXPECT_FALSE(etat.EcranExiste(i)) << i;
}

// Builds the expected output for screens 1, 4, 7 and 100, in ascending screen order.
TEST_F(Transitions, FixtureDocumentGoldenLines)
{
    Document();
    Genere();
    Lignes attendu = Entete(ctl);
    Ajoute(attendu, Prologue(ctl));
    Ajoute(attendu, Bloc(1));
    Ajoute(attendu, {"\t''T71", "\tIf iMode = 1 Then"});
    Ajoute(attendu, BrancheTouche("'T72 0", "0"));
    attendu.push_back("\tEnd If");
    Ajoute(attendu, BrancheSaisie());
    attendu.push_back("End If");

    Ajoute(attendu, Bloc(4));
    // Screen 4 has no key branch; its input branch tests only iMode = 3 and places T70 both before
    // and inside the If, unlike BrancheSaisie.
    Ajoute(attendu, {"\t'T70", "\tIf iMode = 3 Then", "\t\t'T70", ""});
    Ajoute(attendu, Corps(2));
    Ajoute(attendu, {"\tEnd If", "End If"});

    Ajoute(attendu, Bloc(7));
    EXPECT_EQ(attendu.back(), "If iScreen =  7 Then");
    Ajoute(attendu, {"\t''T71", "\tIf iMode = 1 Then"});
    Ajoute(attendu, BrancheTouche("'T72F 5", "F5"));
    Ajoute(attendu, BrancheTouche("'T78", "ENT"));
    attendu.push_back("\tEnd If");
    Ajoute(attendu, BrancheSaisie());
    attendu.push_back("End If");

    Ajoute(attendu, Bloc(100));
    Ajoute(attendu, {"\t''T71", "\tIf iMode = 1 Then"});
    Ajoute(attendu, BrancheTouche("''T73", "LFT"));
    Ajoute(attendu, {"\tEnd If", "End If"});

    // Sizes are compared first so that a length mismatch stops the test before indexing past the
    // end.
    const Lignes obtenu = LignesDe(tampon);
    ASSERT_EQ(obtenu.size(), attendu.size());
    for (size_t i = 0; i < attendu.size(); ++i)
        EXPECT_EQ(obtenu[i], attendu[i]) << "line " << i;
    // The text ends with the last block: no line closes the procedure.
    EXPECT_TRUE(tampon.Texte().ends_with("\r\nEnd If\r\n"));

    // Coloured once, at the end of the run: comments dark green after their tabs.
    for (size_t i = 0; i < attendu.size(); ++i)
        EXPECT_EQ(tampon.Couleur(i), CouleurLigneVB(attendu[i])) << "line " << i;
    EXPECT_EQ(tampon.Couleur(0), kCouleurCode);
    // Index 58 is 53 opening lines plus the five lines of Bloc(1), which lands on "\t''T71", a
    // comment after a tab.
    EXPECT_EQ(tampon.Couleur(53 + 5), kCouleurCommentaire);  // "\t''T71"
}

// TouchesActivesEcran counts a key only with flag 1 and target 0; target 12, flag 0, 2 or -1, and
// target -1 each give 0.
TEST_F(Transitions, OpenKeyRule)
{
    Touche(3, 5, 1, 0);
    EXPECT_EQ(GenerateurTransitions(etat, ctl).TouchesActivesEcran(3), 1);
    for (auto [drapeau, cible] : {std::pair{1, 12}, {0, 0}, {2, 0}, {-1, 0}, {1, -1}}) {
        Touche(3, 5, drapeau, cible);
        EXPECT_EQ(GenerateurTransitions(etat, ctl).TouchesActivesEcran(3), 0) << drapeau << " " << cible;
    }
    // Every one of the 25 keys is seen, the last included.
    for (int k = 0; k < 25; ++k) {
        // Called before each key so the key set on the previous pass no longer counts and the
        // total stays at 1.
        etat.Ecran(8).MesTouches()->DesactiveTouchesFonction();
        Touche(8, k, 1, 0);
        EXPECT_EQ(GenerateurTransitions(etat, ctl).TouchesActivesEcran(8), 1) << k;
    }
}

// Models 1 to 3 use RavlinKvtRF1 and 4 SetLine calls; from model 4 the name is Ravlin24RF1, with 8
// lines for models 4 and 5 and 20 from model 6.
TEST_F(Transitions, LineCountAndControlNameByModel)
{
    Touche(9, 9, 1, 0);
    for (int modele = 1; modele <= 8; ++modele) {
        SCOPED_TRACE(modele);
        etat.FixeModele(modele);
        ctl = SnippetsMembres::NomControle(modele);
        EXPECT_EQ(ctl, modele < 4 ? "RavlinKvtRF1" : "Ravlin24RF1");
        Genere();
        // For example, model 5 is not below 4 but is below 6, so it expects 8 lines.
        const int l = modele < 4 ? 4 : modele < 6 ? 8 : 20;
        Lignes attendu = Entete(ctl);
        Ajoute(attendu, Prologue(ctl));
        Ajoute(attendu, Bloc(9));
        Ajoute(attendu, {"\t''T71", "\tIf iMode = 1 Then", "\t\t'T72 9", "\t\tif sData=\"9\" then"});
        Ajoute(attendu, Corps(3, l, ctl));
        Ajoute(attendu, {"\t\tEnd If", "\t\t", "\tEnd If", "End If"});
        EXPECT_EQ(LignesDe(tampon), attendu);
    }
}

// 103 passes come from 1 after showing, 1 after the prologue, 1 for each of the 100 screens, and 1
// after hiding.
TEST_F(Transitions, ProgressAndEventPasses)
{
    Document();
    Genere();
    EXPECT_EQ(progression.valeurs, ValeursAttendues());
    EXPECT_EQ(progression.maximumAffiche, 100);
    EXPECT_EQ(passes, 103);  // after showing, after the prologue, after each screen, after hiding
    // A second run starts from an empty store.
    const std::string premier = tampon.Texte();
    Genere();
    EXPECT_EQ(tampon.Texte(), premier);
}

// The waiting text is text 326 framed by two BAR lines.
TEST_F(Transitions, WaitingLines)
{
    EXPECT_EQ(GenerateurTransitions(etat, ctl).LignesAttente(), (Lignes{BAR, "'T326", BAR}));
}

// The shipped English table: same structure, and the template's texts are comments.
TEST_F(Transitions, ShippedEnglishTable)
{
    Document();
    Genere();
    const size_t lignes = tampon.NombreLignes();
    // Loading the shipped English texts must keep the line count of the numbered run, and every
    // line holding text 303, 304 or 301 must be coloured as a comment.
    etat.Texte.LitTextes(LitOctets(RAVLIN_ENGLISH_TRA));
    Genere();
    EXPECT_EQ(tampon.NombreLignes(), lignes);
    for (size_t i = 0; i < tampon.NombreLignes(); ++i) {
        const std::string_view l = tampon.Ligne(i);
        const bool texteModele = l.find(etat.Texte(303)) != std::string_view::npos ||
                                 l.find(etat.Texte(304)) != std::string_view::npos ||
                                 l.find(etat.Texte(301)) != std::string_view::npos;
        if (texteModele) {
            EXPECT_EQ(tampon.Couleur(i), kCouleurCommentaire) << l;
        }
    }
    EXPECT_EQ(tampon.Ligne(2), "'sData: terminal data (key pressed or text entered)");
}
