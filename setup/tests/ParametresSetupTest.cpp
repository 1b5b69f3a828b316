/*
 * Checks the reader and writer of the settings file and the four-entry recent-file list. Writes
 * are compared byte for byte against CRLF text. Reads are checked for which fields they fill and
 * whether they report a complete, correctly signed file. Other cases cover rewrite cycles, an
 * exact-case signature, keeping unrelated lines and leaving the old file when a write is refused.
 */
#include <gtest/gtest.h>

#include "ParametresSetup.h"
#include "kvt/DossierTemporaire.h"

using ravlin::testkit::DossierTemporaire;
using ravlin::testkit::EcritOctets;
using ravlin::testkit::LitOctets;

namespace {

// Exact bytes that writing default parameters produces: signature, language US and four empty
// recent entries, each line ended by CR LF.
const std::string kVide =
    "[General]\r\nVersion=ZEL ZAZUZO KORVANET CONFIGURATION FILE\r\nLanguage=US\r\nFile1=\r\n"
    "File2=\r\nFile3=\r\nFile4=\r\n";

TEST(SetupIni, NewFileHoldsTheSixKeysExactly)
{
    DossierTemporaire d;
    ParametresSetup p;
    EXPECT_TRUE(EcritSetupIni(d / "Setup.ini", p));
    EXPECT_EQ(LitOctets(d / "Setup.ini"), kVide);
    // Read back, the four empty entries report an incomplete file but change nothing.
    ParametresSetup lu;
    // Seeded with another code so the check below shows the language still comes from the file
    // even though the read reports failure.
    lu.sCodeLangue = "XX";
    EXPECT_FALSE(LitSetupIni(d / "Setup.ini", lu));
    EXPECT_EQ(lu.sCodeLangue, "US");
    EXPECT_EQ(lu.sFichiersRecents, FichiersRecents{});
}

TEST(SetupIni, ACompleteFileReadsWholeAndARestartKeepsTheOrder)
{
    DossierTemporaire d;
    ParametresSetup p;
    p.sCodeLangue = "DE";
    // Two paths that differ only in case and one with a leading blank show that entries are stored
    // without case folding or trimming.
    p.sFichiersRecents = {"/a/one.kvt", "/a/TWO.kvt", "/a/two.kvt", " /b/blank.kvt"};
    ASSERT_TRUE(EcritSetupIni(d / "Setup.ini", p));
    // Each pass writes back exactly what it read, so any drift in order or content would show by
    // the third pass.
    for (int redemarrage = 0; redemarrage < 3; ++redemarrage) {
        ParametresSetup lu;
        EXPECT_TRUE(LitSetupIni(d / "Setup.ini", lu));
        EXPECT_EQ(lu.sCodeLangue, "DE");
        EXPECT_EQ(lu.sFichiersRecents, p.sFichiersRecents);
        ASSERT_TRUE(EcritSetupIni(d / "Setup.ini", lu));
    }
}

TEST(SetupIni, SignatureMustMatchCaseIncluded)
{
    DossierTemporaire d;
    // The signature differs only in letter case, so the read must fail and keep the defaults,
    // taking neither FR nor /x.kvt.
    EcritOctets(d / "Setup.ini",
                "[General]\r\nVersion=zel zazuzo korvanet configuration file\r\nLanguage=FR\r\n"
                "File1=/x.kvt\r\n");
    ParametresSetup lu;
    EXPECT_FALSE(LitSetupIni(d / "Setup.ini", lu));
    EXPECT_EQ(lu.sCodeLangue, "US");
    EXPECT_EQ(lu.sFichiersRecents[0], "");
    EXPECT_FALSE(LitSetupIni(d / "missing.ini", lu));
}

TEST(SetupIni, WritingKeepsForeignLinesAndReplacesTheKeysInPlace)
{
    DossierTemporaire d;
    EcritOctets(d / "Setup.ini", "; mine\r\n[General]\r\nLanguage=FR\r\n[Other]\r\nx=1\r\n");
    ParametresSetup p;
    p.sFichiersRecents[0] = "/n.kvt";
    ASSERT_TRUE(EcritSetupIni(d / "Setup.ini", p));
    // Language is rewritten where it stood, the missing keys follow it inside [General] before the
    // next section, and the comment and [Other] survive.
    EXPECT_EQ(LitOctets(d / "Setup.ini"),
              "; mine\r\n[General]\r\nLanguage=US\r\nVersion=ZEL ZAZUZO KORVANET CONFIGURATION "
              "FILE\r\nFile1=/n.kvt\r\nFile2=\r\nFile3=\r\nFile4=\r\n[Other]\r\nx=1\r\n");
}

TEST(SetupIni, AFailedWriteLeavesThePreviousFile)
{
    DossierTemporaire d;
    ParametresSetup p;
    ASSERT_TRUE(EcritSetupIni(d / "Setup.ini", p));
    // A path holding CR LF would add a second Language line to the file; the write is refused and
    // the file on disk still equals kVide.
    p.sFichiersRecents[0] = "/bad\r\nLanguage=FR";
    EXPECT_FALSE(EcritSetupIni(d / "Setup.ini", p));
    EXPECT_EQ(LitOctets(d / "Setup.ini"), kVide);
    EXPECT_FALSE(EcritSetupIni(d / "no/such/folder/Setup.ini", ParametresSetup{}));
}

struct CasRecent {
    FichiersRecents avant;
    std::string chemin;
    FichiersRecents apres;
};

TEST(FichiersRecents, MovesAsTheListRules)
{
    // An empty path changes nothing, a listed path moves to the front, a new one enters first and
    // pushes the last out, and A beside a shows that comparison keeps case.
    const CasRecent cas[] = {
        {{"a", "b", "c", "d"}, "", {"a", "b", "c", "d"}},
        {{"a", "b", "c", "d"}, "a", {"a", "b", "c", "d"}},
        {{"a", "b", "c", "d"}, "b", {"b", "a", "c", "d"}},
        {{"a", "b", "c", "d"}, "c", {"c", "a", "b", "d"}},
        {{"a", "b", "c", "d"}, "d", {"d", "a", "b", "c"}},
        {{"a", "b", "c", "d"}, "e", {"e", "a", "b", "c"}},
        {{"a", "b", "c", "d"}, "A", {"A", "a", "b", "c"}},
        {{"", "", "", ""}, "a", {"a", "", "", ""}},
        {{"a", "", "", ""}, "b", {"b", "a", "", ""}},
        // A list read with a path twice: the later place is the one that moves.
        {{"x", "b", "x", "d"}, "x", {"x", "x", "b", "d"}},
    };
    for (const auto& c : cas) {
        FichiersRecents l = c.avant;
        AjouteFichierRecent(l, c.chemin);
        EXPECT_EQ(l, c.apres) << c.chemin;
    }
}

}  // namespace
