/*
 * Checks LitCleIni against a table of file contents and the output each should give, then checks
 * missing paths and EstNumerique. Each table case writes its bytes to a fresh temporary folder,
 * fills the output with "stale" and compares both the return value and the output. The table pins
 * the reading rules: section and key names match without regard to case, but spaces around the
 * brackets or around the '=' stop a match. The value is everything after the first '=', spaces and
 * a lone trailing CR included. Only the first section of a name is searched, the first matching
 * key wins, a ';' line is an ordinary key, and only LF ends a line.
 */
#include <gtest/gtest.h>

#include "kvt/DossierTemporaire.h"
#include "radio/kvt/Globale.h"

using namespace ravlin::kvt;
using ravlin::testkit::DossierTemporaire;
using ravlin::testkit::EcritOctets;

namespace {

struct CasCle {
    std::string contenu;
    std::string section;
    std::string cle;
    bool trouve;
    std::string valeur;
};

class LitCleIniTable : public ::testing::TestWithParam<CasCle> {};

TEST_P(LitCleIniTable, ReadsAsTheRulesSay)
{
    const auto& c = GetParam();
    DossierTemporaire d;
    const std::string f = d / "t.ini";
    EcritOctets(f, c.contenu);
    // The "stale" preset shows the output is always rewritten: every case that expects false also
    // expects an empty value.
    std::string valeur = "stale";
    // Streaming the file contents after each check names the failing case, since parameterized
    // cases otherwise show only an index.
    EXPECT_EQ(LitCleIni(c.section, c.cle, valeur, f), c.trouve) << c.contenu;
    EXPECT_EQ(valeur, c.valeur) << c.contenu;
}

// The last case builds its string with explicit lengths (18 and 3), so the zero byte is kept
// inside the file and inside the expected value.
INSTANTIATE_TEST_SUITE_P(
    Cases, LitCleIniTable,
    ::testing::Values(
        CasCle{"[General]\r\nCommPort=COM2\r\n", "General", "CommPort", true, "COM2"},
        CasCle{"[general]\r\nCommPort=COM2\r\n", "General", "CommPort", true, "COM2"},
        CasCle{" [General]\r\nCommPort=COM2\r\n", "General", "CommPort", false, ""},
        CasCle{"[General] \r\nCommPort=COM2\r\n", "General", "CommPort", false, ""},
        CasCle{"[General]\r\ncommport=COM2\r\n", "General", "CommPort", true, "COM2"},
        CasCle{"[General]\r\nCommPort = COM2\r\n", "General", "CommPort", false, ""},
        CasCle{"[General]\r\nCommPort=\r\n", "General", "CommPort", true, ""},
        CasCle{"[General]\r\nCommPort= COM2 \r\n", "General", "CommPort", true, " COM2 "},
        CasCle{"[General]\r\nCommPort=a=b\r\n", "General", "CommPort", true, "a=b"},
        CasCle{"[General]\r\nX=1\r\n[Other]\r\nCommPort=COM2\r\n", "General", "CommPort", false, ""},
        CasCle{"[General]\r\n;CommPort=COM3\r\nCommPort=COM2\r\n", "General", "CommPort", true, "COM2"},
        CasCle{"[General]\r\n;CommPort=COM3\r\n", "General", ";CommPort", true, "COM3"},
        CasCle{"[General]\r\nCommPort=COM2\r\nCommPort=COM3\r\n", "General", "CommPort", true, "COM2"},
        CasCle{"[General]\r\nX=1\r\n[General]\r\nCommPort=COM3\r\n", "General", "CommPort", false, ""},
        CasCle{"[General]\nno equals here\n\nCommPort=COM2", "General", "CommPort", true, "COM2"},
        CasCle{"[General]\rCommPort=COM2\r", "General", "CommPort", false, ""},
        CasCle{"[General]\r\nCommPort=COM2\r\r\n", "General", "CommPort", true, "COM2\r"},
        CasCle{"[\xC9t\xE9]\r\nCl\xC9=v\r\n", "\xE9T\xC9", "cl\xE9", true, "v"},
        CasCle{"", "General", "CommPort", false, ""},
        CasCle{"[General]\r\n", "General", "CommPort", false, ""},
        CasCle{"[General]\r\nCommPort=COM2\r\n", "", "CommPort", false, ""},
        CasCle{"[General]\r\nCommPort=COM2\r\n", "General", "", false, ""},
        CasCle{std::string("[General]\r\nA=x\0y\r\n", 18), "General", "A", true,
               std::string("x\0y", 3)}));

// A missing file, a path that is a folder and an empty path all give false and clear the output,
// the same as a key that is not found.
TEST(LitCleIni, MissingFileFolderAndEmptyNameGiveFalseAndEmpty)
{
    DossierTemporaire d;
    std::string valeur = "stale";
    EXPECT_FALSE(LitCleIni("General", "CommPort", valeur, d / "absent.kvt"));
    EXPECT_EQ(valeur, "");
    valeur = "stale";
    EXPECT_FALSE(LitCleIni("General", "CommPort", valeur, d.chemin().string()));
    EXPECT_EQ(valeur, "");
    valeur = "stale";
    EXPECT_FALSE(LitCleIni("General", "CommPort", valeur, ""));
    EXPECT_EQ(valeur, "");
}

// Only a non-empty run of ASCII digits counts; leading zeros are accepted, as "0012" shows.
TEST(EstNumerique, DigitsOnlyAndNotEmpty)
{
    EXPECT_TRUE(EstNumerique("0"));
    EXPECT_TRUE(EstNumerique("0012"));
    EXPECT_TRUE(EstNumerique("9999"));
    // Signs, spaces, a decimal point, a hex prefix and the empty string are each refused.
    for (const char* s : {"", " 1", "1 ", "-1", "+1", "1.0", "1a", "\xB2", "&H1"})
        EXPECT_FALSE(EstNumerique(s)) << s;
}

}  // namespace
