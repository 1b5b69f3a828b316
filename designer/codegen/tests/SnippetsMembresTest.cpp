/*
 * Tests SnippetsMembres, which returns VB snippets as lists of lines for a control name and the
 * model set on EtatGenerateur. Expected snippets are written out for the base-station family, and
 * En24 derives the 2.4 GHz version by renaming the control. Each family turns some snippets into
 * the unavailable line. The number of SetLine calls follows the model that is current when a
 * snippet is requested, and GenereOnglet maps tab numbers to snippets.
 */
#include <gtest/gtest.h>

#include "SnippetsMembres.h"
#include "TextesCode.h"

namespace {
using Lignes = std::vector<std::string>;
// The two rule lengths used by different snippets.
const std::string A = "'****************************************************";
const std::string B = "'*******************************************************************";
const std::string kIndisponible = "Function unavailable";

struct Snippets : ::testing::Test {
    EtatGenerateur etat;
    std::string ctl;

    void SetUp() override { TextesNumerotes(etat.Texte); }
    SnippetsMembres Pour(int modele)
    {
        etat.FixeModele(modele);
        ctl = modele < 4 ? "RavlinKvtRF1" : "Ravlin24RF1";
        return SnippetsMembres(etat, ctl);
    }
};

// The base-station lines, with the 2.4 GHz control's name in place of RavlinKvtRF1.
Lignes En24(Lignes l)
{
    // Only the first occurrence in each line is replaced; 12 is the length of "RavlinKvtRF1".
    for (auto& s : l)
        if (auto p = s.find("RavlinKvtRF1"); p != std::string::npos)
            s.replace(p, 12, "Ravlin24RF1");
    return l;
}

// SendScreen snippet with n SetLine calls: 15 header lines, then the calls at indices 15 to 14 +
// n, then 8 closing lines.
Lignes SendScreen(int n)
{
    Lignes l{B,
             "'T311",
             "T312",
             "'T313",
             "T314",
             B,
             " ",
             "Dim iSetLineError as iSetLineStatus",
             "Dim iSendScreenError as iSdScrStatus",
             " ",
             "T316",
             "'T301",
             "' Type : iSetLineStatus",
             "'         slOk = 0",
             "'         slLineNotValid = 1"};
    for (int k = 1; k <= n; ++k)
        l.push_back("iSetLineError = RavlinKvtRF1.SetLine( " + std::to_string(k) + ", \"?\")");
    for (const char* s : {" ", "'T315", "'T301", "' Type : iSdScrStatus", "'         sdscrOK = 0",
                          "'         sdscrRavlinClosed = 1", "'         sdscrTermNotConnected = 2",
                          "iSendScreenError = RavlinKvtRF1.SendScreen(iterAdress, 0)"})
        l.push_back(s);
    return l;
}

// Index 6 is the OpenRF call, which the 2.4 GHz family replaces with a NoPort form.
const Lignes kOpenRF{A,
                     "T298",
                     A,
                     " ",
                     "Dim iConstOpenRFError as iConstOpenRF",
                     " ",
                     "iConstOpenRFError=RavlinKvtRF1.OpenRF(\"File.ecr\",\"File.kvt\")",
                     " ",
                     "'T299",
                     "T300",
                     "' ",
                     "'T301",
                     "' type iConstOpenRF",
                     "'    orfOpenOk = 0",
                     "'    orfOpenFileError = 1",
                     "'    orfFileVersionError = 2",
                     "'    orfSocketError = 3",
                     "'    orfIsRunning = 4",
                     "'    orfNonECRFile = 5",
                     "'    orfLoadFileError = 6",
                     "'    orfKvtFileError = 7",
                     "'    orfCheckTerminalTypeError = 9"};
const Lignes kCloseRF{A, "T302", A, " ", "Call RavlinKvtRF1.CloseRF"};
const Lignes kTrace{"Private Sub RavlinKvtRF1_Trace(ByVal sMsgTrace As String)", " ", B, "'T305", "T306", "'T307", B};
const Lignes kErrorEvent{"Private Sub RavlinKvtRF1_ErrorEvent(ByVal ErrorID As Integer, ByVal ErrorDesc As String)",
                         " ",
                         B,
                         "T308",
                         "'T309",
                         "T310",
                         B};
const Lignes kStatus{B,
                     "'T317",
                     B,
                     "'T301",
                     "' Type : iStatus",
                     "'         rfClosed = 0",
                     "'         rfOpened = 1",
                     " ",
                     "Dim iRavlinStatus as iStatus",
                     " ",
                     "iRavlinStatus=RavlinKvtRF1.status"};
const Lignes kGetID{B,
                    "T318",
                    B,
                    "'T301",
                    "' Type : tID",
                    "'         iDevID As Integer",
                    "'         iSatID As Integer",
                    " ",
                    "Dim IDterm as tID",
                    " ",
                    "IDterm = RavlinKvtRF1.GetID(iTerAdress)",
                    " ",
                    "'T319",
                    "'   ID.iDevID = 9999",
                    "'   ID.iSatID = 9999",
                    "T320"};
const Lignes kGetIP{B,
                    "'T321",
                    B,
                    "'T301",
                    "' Type : string",
                    "Dim sIPterm as String",
                    " ",
                    "IDterm = Ravlin24RF1.GetIP(iTerAddress )",
                    " ",
                    "'T319",
                    "'    IDterm=\"\"",
                    "T320"};
const Lignes kRelease{B,
                      "T322",
                      B,
                      "'T301",
                      "' Type : iRtaStatus",
                      "'         rtaOK = 0",
                      "'         rtaNotConnected = 1",
                      " ",
                      "Dim iRtaError as iRtaStatus",
                      " ",
                      "iRtaError = Ravlin24RF1.ReleaseTerminalAddress(iTerAddress)"};
const Lignes kGetVersion{B, "'T329", B, " ", "Dim sVersion as String", " ", "sVersion = RavlinKvtRF1.GetVersion() "};
}  // namespace

// Model 3 is in the base-station family: Setup gives a shell line, SendScreen uses 4 lines, and
// ReleaseTerminalAddress is unavailable.
TEST_F(Snippets, BaseStationFamily)
{
    const auto s = Pour(3);
    EXPECT_EQ(s.GenereSetupVB(), Lignes{"shell (c:\\Path\\Setup Korvanet.exe,1)"});
    EXPECT_EQ(s.GenereOpenRFVB(), kOpenRF);
    EXPECT_EQ(s.GenereCloseRFVB(), kCloseRF);
    EXPECT_EQ(s.GenereTraceVB(), kTrace);
    EXPECT_EQ(s.GenereErrorEventVB(), kErrorEvent);
    EXPECT_EQ(s.GenereSendScreenVB(), SendScreen(4));
    EXPECT_EQ(s.GenereStatusVB(), kStatus);
    EXPECT_EQ(s.GenereGetIDVB(), kGetID);
    EXPECT_EQ(s.GenereReleaseTerminalAddressVB(), Lignes{kIndisponible});
    EXPECT_EQ(s.GenereGetVersionVB(), kGetVersion);
}

TEST_F(Snippets, TwoPointFourGigahertzFamily)
{
    // Models 5 and 6 have no Setup or ErrorEvent, give kGetIP for GetID, and use 8 and 20 SetLine
    // calls respectively.
    for (int modele : {5, 6}) {
        SCOPED_TRACE(modele);
        const auto s = Pour(modele);
        EXPECT_EQ(s.GenereSetupVB(), Lignes{kIndisponible});
        Lignes ouverture = En24(kOpenRF);
        ouverture[6] = "iConstOpenRFError=Ravlin24RF1.OpenRF(\"File.ecr\",NoPort)";
        EXPECT_EQ(s.GenereOpenRFVB(), ouverture);
        EXPECT_EQ(s.GenereCloseRFVB(), En24(kCloseRF));
        EXPECT_EQ(s.GenereTraceVB(), En24(kTrace));
        EXPECT_EQ(s.GenereErrorEventVB(), Lignes{kIndisponible});
        EXPECT_EQ(s.GenereSendScreenVB(), En24(SendScreen(modele == 5 ? 8 : 20)));
        EXPECT_EQ(s.GenereStatusVB(), En24(kStatus));
        EXPECT_EQ(s.GenereGetIDVB(), kGetIP);
        EXPECT_EQ(s.GenereReleaseTerminalAddressVB(), kRelease);
        EXPECT_EQ(s.GenereGetVersionVB(), En24(kGetVersion));
    }
}

// The object is built once, yet each call follows the latest FixeModele, while the control name
// given at construction stays unchanged.
TEST_F(Snippets, SetLineCountAndFamilyFollowTheModelOfTheMoment)
{
    const std::string nom = "RavlinKvtRF1";
    const SnippetsMembres s(etat, nom);
    for (int modele = 1; modele <= 8; ++modele) {
        SCOPED_TRACE(modele);
        etat.FixeModele(modele);
        const auto lignes = s.GenereSendScreenVB();
        const auto n = std::count_if(lignes.begin(), lignes.end(),
                                     [](const std::string& l) { return l.find(".SetLine(") != std::string::npos; });
        EXPECT_EQ(n, modele < 4 ? 4 : modele < 6 ? 8 : 20);
        EXPECT_EQ(s.GenereSetupVB().front() == kIndisponible, modele >= 4);
    }
    etat.FixeModele(8);
    // Index 34 is 15 header lines plus 19, which is the 20th SetLine call.
    EXPECT_EQ(s.GenereSendScreenVB()[34], "iSetLineError = RavlinKvtRF1.SetLine( 20, \"?\")");
}

// Tab 2 gives OpenRF and tab 11 gives GetVersion; tabs 4 and 12 give nothing, and the notice is
// text 324 framed by B.
TEST_F(Snippets, TabsAndNotice)
{
    const auto s = Pour(3);
    EXPECT_EQ(s.GenereOnglet(2), kOpenRF);
    EXPECT_EQ(s.GenereOnglet(11), kGetVersion);
    EXPECT_TRUE(s.GenereOnglet(4).empty());
    EXPECT_TRUE(s.GenereOnglet(12).empty());
    EXPECT_EQ(s.Avis(), (Lignes{B, "T324", B}));
}

// The shipped English table writes every language line of the snippets as a comment, so a
// pasted snippet stays valid source.
TEST_F(Snippets, ShippedEnglishTextsAreComments)
{
    // Each listed text in the shipped table must start with a quote; then every line of tabs 1 to
    // 11 must be non-empty for one model of each family.
    etat.Texte.LitTextes(LitOctets(RAVLIN_ENGLISH_TRA));
    for (int n : {298, 299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 316, 317,
                  318, 319, 320, 321, 322, 324, 329}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(etat.Texte(n).substr(0, 1), "'");
    }
    for (int modele : {3, 6}) {
        const auto s = Pour(modele);
        for (int onglet = 1; onglet <= 11; ++onglet)
            for (const auto& l : s.GenereOnglet(onglet))
                EXPECT_FALSE(l.empty()) << onglet;
    }
}
