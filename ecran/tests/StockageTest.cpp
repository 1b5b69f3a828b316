/*
 * Tests how cStockage::LireFichier reads screen files of versions 5 to 10 into a vector of cEcran
 * handles and a flat array of 32-bit chart values. Each test builds the file bytes with the
 * testkit builder from sample ScreenRecord values and writes them into a temporary folder. It
 * reads them back through the fixture, which first fills the screen slots with nulls and the chart
 * with -7, so anything the reader did not write still shows. Messages go to a sink that the
 * fixture records, and each test checks the return code, the single expected message and how far
 * the arrays were written. The tests also cover the version 5 marker file found through
 * RAVLIN_ECR_V5_MARKER, the event pass hook called for each record, and the readEcrHeader probe.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "ecran/EcrHeader.h"
#include "kvt/DossierTemporaire.h"
#include "ecran/cStockage.h"
#include "testkit/ecr/EcrBuilder.h"

using namespace ravlin::ecran;
namespace kit = ravlin::testkit::ecr;

namespace {

// Removes only trailing spaces, so "  AB  " gives "  AB"; leading blanks and NUL bytes stay, which
// is how the reader is expected to treat texts.
std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Checks every member that `version` stores against the record the file was built from.
void expectScreen(cEcran& e, const kit::ScreenRecord& s, int version, int index) {
    // One call checks dozens of members, so the trace makes every failure name the screen and
    // version it came from.
    SCOPED_TRACE("screen " + std::to_string(index) + " version " + std::to_string(version));
    EXPECT_EQ(e.iEffacement, s.clear);
    EXPECT_EQ(e.lBeep, s.beep);
    // Only version 10 records carry the reader model, screen font and line and column counts; for
    // older versions these members are not compared at all.
    if (version == 10) {
        EXPECT_EQ(e.iTypelecteur, s.model);
        EXPECT_EQ(e.lFont, s.font);
        EXPECT_EQ(e.iNbLigne, s.lines);
        EXPECT_EQ(e.iNbColonne, s.columns);
    }
    auto& in = *e.MonActivationSaisie();
    EXPECT_EQ(in.iLaser, s.input.scanner);
    EXPECT_EQ(in.lClavier, s.input.keyboard);
    // codesBarresPossible is 1-based; a stored value below 32 reads back as 32, so 5 gives 32
    // while 255 stays 255.
    for (int n = 1; n <= 6; ++n) {
        const int stored = s.input.barCodes[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(in.codesBarresPossible(n), stored < 32 ? 32 : stored) << "bar code " << n;
    }
    EXPECT_EQ(in.GetX(), s.input.x);
    EXPECT_EQ(in.GetY(), s.input.y);
    EXPECT_EQ(in.iMinimum, s.input.minimum);
    EXPECT_EQ(in.iMaximum, s.input.maximum);
    EXPECT_EQ(in.iSecret, s.input.secret);
    EXPECT_EQ(in.iSaisieMasseStandard, s.input.massStandard);
    EXPECT_EQ(in.iSaisieMasseRapide, s.input.massFast);
    // The default text field holds 32 characters in the record, so the expected value is the first
    // 32 with trailing blanks removed.
    EXPECT_EQ(in.sDefaut, trimRight(s.input.defaultText.substr(0, 32)));
    // Members appear by version: shift and point from 9, the next screen from 7, and the input
    // text type, font and fill character only in 10.
    if (version >= 9) {
        EXPECT_EQ(in.iShift, s.input.shift);
        EXPECT_EQ(in.iPoint, s.input.point);
    }
    if (version >= 7) {
        EXPECT_EQ(in.lEcranSuivantSaisieInterne, s.input.nextScreen);
    }
    if (version == 10) {
        EXPECT_EQ(in.lTypeTexte, s.input.textType);
        EXPECT_EQ(in.lFont, s.input.font);
        EXPECT_EQ(in.sDefautChar, std::string(1, s.input.fillChar));
    }
    // Version 10 records give 25 display lines of 80 characters and 25 fields; older records are
    // read as 4 lines of 16 characters and 4 fields, and both come from the same index k.
    const int lines = version == 10 ? 25 : 4;
    const std::size_t width = version == 10 ? 80 : 16;
    for (int k = 1; k <= lines; ++k) {
        const auto& l = s.displayLines[static_cast<std::size_t>(k - 1)];
        auto& a = *e.MonAffichage(k);
        EXPECT_EQ(a.GetX(), l.x) << "line " << k;
        EXPECT_EQ(a.GetY(), l.y) << "line " << k;
        EXPECT_EQ(a.lTypeTexte, l.textType) << "line " << k;
        EXPECT_EQ(a.lFont, l.font) << "line " << k;
        EXPECT_EQ(a.sTexte, trimRight(l.text.substr(0, width))) << "line " << k;
        const auto& f = s.fields[static_cast<std::size_t>(k - 1)];
        auto& c = *e.MonChamps(k);
        EXPECT_EQ(c.GetX(), f.x) << "field " << k;
        EXPECT_EQ(c.GetY(), f.y) << "field " << k;
        EXPECT_EQ(c.GetLongueur(), f.length) << "field " << k;
    }
    auto& t = *e.MesTouches();
    // Every key index from 0 to kNbTouches - 1 has a flag and a menu target; the failure text
    // names the key through flagName and targetName.
    for (int k = 0; k < cTouches::kNbTouches; ++k) {
        EXPECT_EQ(t.flag(k), s.keyFlags[static_cast<std::size_t>(k)]) << cTouches::flagName(k);
        EXPECT_EQ(t.target(k), s.keyTargets[static_cast<std::size_t>(k)]) << cTouches::targetName(k);
    }
}

// Shared fixture: a temporary folder, the reader under test, the messages it sent and the two
// output arrays, which each read call resets.
class Stockage : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = dossier_.chemin().string();
        // No test depends on the user's own marker file.
        setenv("RAVLIN_ECR_V5_MARKER", (dir_ + "/no-marker").c_str(), 1);
        // Every message is recorded here rather than going to the default sink, which writes to
        // standard error (see DefaultSinkWritesUtf8ToStandardError).
        stockage_.setMessageSink([this](const LibraryMessage& m) { messages_.push_back(m); });
    }

    // Writes the bytes under the temporary folder and returns the full path, so a case can pass
    // the result straight to read.
    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = dir_ + "/" + name;
        kit::writeBytes(path, bytes);
        return path;
    }

    // Resets both arrays before every call: the screen slots to null and the chart to -7. An
    // element still at -7 afterwards was not written by the reader. The defaults, 100 slots and
    // 6000 values, are more than a 100-screen version 10 file fills (600 values).
    std::int32_t read(const std::string& path, std::size_t screens = 100, std::size_t chart = 6000) {
        screens_.assign(screens, nullptr);
        chart_.assign(chart, -7);
        return stockage_.LireFichier(path, screens_, chart_);
    }

    // Sample screens are numbered from 1, the same numbering the tests use when they call
    // sampleScreen(i, version) directly.
    static std::vector<kit::ScreenRecord> samples(int count, int version) {
        std::vector<kit::ScreenRecord> v;
        for (int i = 1; i <= count; ++i) v.push_back(kit::sampleScreen(i, version));
        return v;
    }

    // An ASSERT failure here leaves only this helper, so the caller still runs its later checks;
    // the message must have an empty title.
    void expectOneMessage(const std::string& text, MessageIcon icon) {
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].text, text);
        EXPECT_EQ(messages_[0].icon, icon);
        EXPECT_EQ(messages_[0].title, "");
    }

    // Checks that a failed or no-op read left both arrays exactly as read() set them; the ASSERT
    // stops at the first changed chart value instead of reporting thousands.
    void expectUntouched() {
        for (const auto& s : screens_) EXPECT_EQ(s, nullptr);
        for (auto v : chart_) ASSERT_EQ(v, -7);
    }

    ravlin::testkit::DossierTemporaire dossier_;
    std::string dir_;
    cStockage stockage_;
    std::vector<LibraryMessage> messages_;
    // Outputs of the last read; the reader works on these very elements, so an event pass can see
    // or change them in the middle of a read.
    std::vector<std::shared_ptr<cEcran>> screens_;
    std::vector<std::int32_t> chart_;
};

}  // namespace

TEST_F(Stockage, EveryVersionReadsBackMemberByMember) {
    // Version 5 files are only read when the marker file exists, so an empty one is created before
    // the loop starts with version 5.
    const std::string marker = dir_ + "/v5-marker";
    kit::writeBytes(marker, "");
    setenv("RAVLIN_ECR_V5_MARKER", marker.c_str(), 1);
    for (int version = 5; version <= 10; ++version) {
        const auto records = samples(3, version);
        const std::string bytes = kit::buildFile(records, version);
        // The file is exactly three records long with no separate header block; the header lives
        // in the first bytes of each record.
        ASSERT_EQ(bytes.size(), 3 * kit::recordLength(version));
        EXPECT_EQ(read(file("v" + std::to_string(version) + ".ecr", bytes)), cStockage::kLu) << version;
        EXPECT_TRUE(messages_.empty()) << version;
        // Screen i's chart values start at (i - 1) * per; per is 2 for version 6 and 6 for
        // versions 8 and 10 (see ChartSizesOfOlderVersions).
        const std::size_t per = static_cast<std::size_t>(kit::chartValuesPerScreen(version));
        for (int i = 1; i <= 3; ++i) {
            ASSERT_NE(screens_[static_cast<std::size_t>(i - 1)], nullptr);
            expectScreen(*screens_[static_cast<std::size_t>(i - 1)], records[static_cast<std::size_t>(i - 1)], version, i);
            for (std::size_t v = 0; v < per; ++v) {
                EXPECT_EQ(chart_[(static_cast<std::size_t>(i) - 1) * per + v], records[static_cast<std::size_t>(i - 1)].chart[v]);
            }
        }
        // The element right after three screens' chart data and the fourth screen slot must stay
        // untouched.
        EXPECT_EQ(chart_[3 * per], -7);
        EXPECT_EQ(screens_[3], nullptr);
    }
}

TEST_F(Stockage, HundredScreensOfVersion10) {
    // The third builder argument is the header's marker byte; '@' is accepted like the '#' used
    // elsewhere.
    const std::string bytes = kit::buildFile(samples(100, 10), 10, '@');
    // 100 records of 2760 bytes each give 276000 bytes.
    EXPECT_EQ(bytes.size(), 276000u);
    ASSERT_EQ(read(file("full.ecr", bytes)), cStockage::kLu);
    EXPECT_TRUE(messages_.empty());
    for (const auto& s : screens_) EXPECT_NE(s, nullptr);
    EXPECT_EQ(chart_[0], 10);
    EXPECT_EQ(chart_[6 * 99 + 1], -20 * 100);
    EXPECT_EQ(chart_[2], kit::sampleScreen(1, 10).chart[2]);
    // 100 screens with 6 values each fill elements 0 to 599, and nothing past them.
    EXPECT_NE(chart_[599], -7);
    for (std::size_t i = 600; i < 6000; ++i) ASSERT_EQ(chart_[i], -7);
    // The frame of a read screen builds.
    EXPECT_FALSE(screens_[41]->RenvoieTrameEcran().empty());
}

TEST_F(Stockage, ChartSizesOfOlderVersions) {
    // Version 6 carries 2 chart values per screen, so 100 screens end at element 199.
    ASSERT_EQ(read(file("v6.ecr", kit::buildFile(samples(100, 6), 6))), cStockage::kLu);
    EXPECT_NE(chart_[199], -7);
    EXPECT_EQ(chart_[200], -7);
    // Version 8 carries 6 values per screen, ending at element 599.
    ASSERT_EQ(read(file("v8.ecr", kit::buildFile(samples(100, 8), 8))), cStockage::kLu);
    EXPECT_NE(chart_[599], -7);
    EXPECT_EQ(chart_[600], -7);
    EXPECT_EQ(chart_[2], 51);  // screen 1's box extents at elements 3 to 6
    EXPECT_EQ(chart_[5], 20);
}

TEST_F(Stockage, HeaderAndDispatchMessages) {
    const std::string v10 = kit::buildFile(samples(2, 10), 10);
    std::string foreign = v10;
    // A first byte of '$' or 'E' is not an accepted marker, so the file is rejected as not .ecr.
    foreign[0] = '$';
    std::string letter = v10;
    letter[0] = 'E';
    std::string v3 = v10, v11 = v10, v4 = v10;
    // The 5-byte header holds the marker at offset 0, a 16-bit version at offset 1 and a 16-bit
    // screen count at offset 3.
    kit::putI16(v3, 1, 3);
    kit::putI16(v11, 1, 11);
    kit::putI16(v4, 1, 4);
    // A directory named like a screen file, to show that it is refused rather than read.
    mkdir((dir_ + "/folder.ecr").c_str(), 0700);
    const struct {
        const char* name;
        std::string path;
        std::int32_t result;
        std::string message;
        MessageIcon icon;
    } cases[] = {
        {"empty", file("empty.ecr", ""), -1, "Le fichier est vide", MessageIcon::Exclamation},
        {"missing", dir_ + "/absent.ecr", -1, "Probl\xE8me LireVersionFichier File not found", MessageIcon::None},
        {"missing folder", dir_ + "/nowhere/absent.ecr", -1, "Probl\xE8me LireVersionFichier File not found", MessageIcon::None},
        {"directory", dir_ + "/folder.ecr", -1, "Le fichier n'existe pas", MessageIcon::None},
        {"device", "/dev/null", -1, "Le fichier n'existe pas", MessageIcon::None},
        {"dollar", file("dollar.ecr", foreign), -1, "Le fichier " + dir_ + "/dollar.ecr n'est pas un fichier .ecr valide ", MessageIcon::None},
        {"letter", file("letter.ecr", letter), -1, "Le fichier " + dir_ + "/letter.ecr n'est pas un fichier .ecr valide ", MessageIcon::None},
        {"version 3", file("v3.ecr", v3), -1, "The file " + dir_ + "/v3.ecr could not be recognised", MessageIcon::Information},
        {"version 11", file("v11.ecr", v11), -1, "The file " + dir_ + "/v11.ecr could not be recognised", MessageIcon::Information},
        {"short header", file("short.ecr", "#\x0A"), -1, "Probl\xE8me LireVersionFichier Input past end of file: the header holds 2 of its 5 bytes", MessageIcon::None},
    };
    // Every case fails with -1, sends exactly one message and writes nothing. Icons differ by
    // cause: an empty file gets Exclamation, an unknown version Information, and open or marker
    // errors None.
    for (const auto& c : cases) {
        messages_.clear();
        EXPECT_EQ(read(c.path), c.result) << c.name;
        expectOneMessage(c.message, c.icon);
        expectUntouched();
    }
    // Version 4 is handed back as its own result code, with no message and no array written.
    messages_.clear();
    EXPECT_EQ(read(file("v4.ecr", v4)), cStockage::kVersion4);
    EXPECT_TRUE(messages_.empty());
    expectUntouched();
}

TEST_F(Stockage, FileNameInMessagesIsWindows1252) {
    std::string bytes = kit::buildFile(samples(1, 10), 10);
    // Version 12 is unknown, and this file name holds non-ASCII letters.
    kit::putI16(bytes, 1, 12);
    EXPECT_EQ(read(file("\xC3\xA9t\xC3\xA9.ecr", bytes)), -1);  // "été.ecr" in UTF-8
    // The path in the message is re-encoded from the UTF-8 bytes on disk to the single-byte form
    // that messages carry.
    expectOneMessage("The file " + dir_ + "/\xE9t\xE9.ecr could not be recognised", MessageIcon::Information);
}

TEST_F(Stockage, Version5NeedsItsMarkerFile) {
    const std::string path = file("v5.ecr", kit::buildFile(samples(2, 5), 5));
    // Without the marker file a version 5 file still returns kLu, but it sends no message and
    // fills nothing.
    EXPECT_EQ(read(path), cStockage::kLu);
    EXPECT_TRUE(messages_.empty());
    expectUntouched();
    // A folder of that name is no marker file.
    mkdir((dir_ + "/no-marker").c_str(), 0700);
    EXPECT_EQ(read(path), cStockage::kLu);
    expectUntouched();
    const std::string marker = dir_ + "/marker";
    kit::writeBytes(marker, "");
    setenv("RAVLIN_ECR_V5_MARKER", marker.c_str(), 1);
    EXPECT_EQ(version5MarkerPath(), marker);
    // Once the variable points at an existing file, the same version 5 file is read in full.
    EXPECT_EQ(read(path), cStockage::kLu);
    ASSERT_NE(screens_[1], nullptr);
    expectScreen(*screens_[1], kit::sampleScreen(2, 5), 5, 2);
}

TEST(StockageMarker, DefaultPathIsUnderTheSettingsFolder) {
    // Without the variable, the path comes from XDG_CONFIG_HOME when it is absolute; the relative
    // value set next is ignored in favour of HOME/.config. The fixture's SetUp sets the variable
    // again, so later tests do not depend on this change.
    unsetenv("RAVLIN_ECR_V5_MARKER");
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(version5MarkerPath(), "/cfg/ravlin/ecr-version5");
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(version5MarkerPath(), "/home/u/.config/ravlin/ecr-version5");
}

TEST_F(Stockage, TruncatedFileIsAFailureAndChangesNothing) {
    // Cuts from a 3-record file; for example, version 10 cut by 1 byte leaves 8279 bytes, which
    // hold 2 complete records of 2760. Version 8 records are 507 bytes, so a cut of 507 leaves
    // exactly 2.
    const struct {
        int version;
        std::size_t cut;  // bytes removed from the end
    } cases[] = {{10, 1}, {10, 2760}, {10, 2759 + 2760}, {9, 1}, {6, 100}, {8, 507}};
    for (const auto& c : cases) {
        messages_.clear();
        std::string bytes = kit::buildFile(samples(3, c.version), c.version);
        bytes.resize(bytes.size() - c.cut);
        // The length is checked against the announced count before any record is read, so even the
        // complete leading records are not stored.
        EXPECT_EQ(read(file("cut.ecr", bytes)), -1) << c.version << " " << c.cut;
        ASSERT_EQ(messages_.size(), 1u);
        const std::string expected = "Erreur dans LireFichier" + std::to_string(c.version) +
                                     " Input past end of file: the header announces 3 screens of " +
                                     std::to_string(kit::recordLength(c.version)) + " bytes but the file holds " +
                                     std::to_string(bytes.size() / kit::recordLength(c.version)) +
                                     " complete records (" + std::to_string(bytes.size()) + " bytes)";
        EXPECT_EQ(messages_[0].text, expected);
        expectUntouched();
    }
    // Bytes beyond the last announced record are not looked at.
    messages_.clear();
    // The fourth builder argument sets the header count to 2 while three records and extra text
    // follow; only two screens are read.
    std::string longer = kit::buildFile(samples(3, 10), 10, '#', 2) + "trailing";
    EXPECT_EQ(read(file("long.ecr", longer)), cStockage::kLu);
    EXPECT_TRUE(messages_.empty());
    EXPECT_NE(screens_[1], nullptr);
    EXPECT_EQ(screens_[2], nullptr);
}

TEST_F(Stockage, CountZeroOrNegativeReadsNothing) {
    for (int count : {0, -5}) {
        // A zero or negative count is a successful read of nothing, with no message.
        EXPECT_EQ(read(file("zero.ecr", kit::buildFile(samples(1, 10), 10, '#', count))), cStockage::kLu);
        EXPECT_TRUE(messages_.empty());
        expectUntouched();
    }
}

TEST_F(Stockage, OutOfRangeNumbersStopTheReadAtThatScreen) {
    const std::size_t input10 = 23, line10 = 112;
    const std::size_t input9 = 15, line9 = 99;
    const struct {
        const char* name;
        int version;
        std::size_t offset;  // within record 2
        std::int32_t value;
    } cases[] = {
        {"bar code 256", 10, input10 + 6, 256},
        {"bar code -1", 10, input10 + 6 + 4 * 5, -1},
        {"bar code 300", 9, input9 + 6 + 4 * 2, 300},
        {"text type 70000", 10, line10 + 94 * 3 + 6, 70000},
        {"font -40000", 9, line9 + 30 * 1 + 10, -40000},
        {"text type of line 25", 10, line10 + 94 * 24 + 6, 32768},
    };
    for (const auto& c : cases) {
        messages_.clear();
        const auto records = samples(3, c.version);
        std::string bytes = kit::buildFile(records, c.version);
        // Corrupts only record 2, so record 1 must be read in full before the failure.
        kit::putI32(bytes, kit::recordLength(c.version) + c.offset, c.value);
        EXPECT_EQ(read(file("range.ecr", bytes)), -1) << c.name;
        expectOneMessage("Erreur dans LireFichier" + std::to_string(c.version) + " Overflow", MessageIcon::None);
        ASSERT_NE(screens_[0], nullptr);
        expectScreen(*screens_[0], records[0], c.version, 1);
        // Screen 2 is created and its members up to the bad one are stored (the beep is checked),
        // but its chart values are not written and screen 3 is never created.
        ASSERT_NE(screens_[1], nullptr) << c.name;  // created, partly filled
        EXPECT_EQ(screens_[1]->lBeep, records[1].beep);
        EXPECT_EQ(screens_[2], nullptr);
        const std::size_t per = static_cast<std::size_t>(kit::chartValuesPerScreen(c.version));
        EXPECT_EQ(chart_[0], records[0].chart[0]);
        EXPECT_EQ(chart_[per], -7) << c.name;
    }
}

TEST_F(Stockage, EachMemberComesFromItsOffsetInTheRecord) {
    // Offsets written out from the record layouts, so a mistake shared by the fixture builder
    // and the reader still shows.
    struct Layout {
        int version, input, lines, lineSize, fields, flags, targets, chart;
        // Offsets of members inside the input sub-record; versions 7 and 9 insert the next screen
        // and shift/point, moving mass fast and the default text further on.
        int rapide, suivant, shift, point, defaut;  // within the input sub-record, -1: absent
        // Offsets inside a flag or target block, where each key takes one 16-bit value, so a key's
        // offset is twice its index.
        int keyF1, keyEsc, keyEnter;                // within a key block
    };
    // Version 5 places the input four bytes earlier than version 6. Versions 5 to 9 hold 8 lines
    // of 30 bytes and 8 fields of 6 bytes (for example 87 + 8 * 30 = 327), though only 4 of each
    // are read. Version 10's chart ends at 2736 + 6 * 4 = 2760, its record length.
    const Layout layouts[] = {
        {5, 11, 87, 30, 327, 375, 425, 475, 42, -1, -1, -1, 44, 20, 46, 48},
        {6, 15, 91, 30, 331, 379, 429, 479, 42, -1, -1, -1, 44, 20, 46, 48},
        {7, 15, 95, 30, 335, 383, 433, 483, 42, 44, -1, -1, 48, 20, 46, 48},
        {8, 15, 95, 30, 335, 383, 433, 483, 42, 44, -1, -1, 48, 20, 46, 48},
        {9, 15, 99, 30, 339, 387, 437, 487, 46, 48, 42, 44, 52, 20, 46, 48},
        {10, 23, 112, 94, 2462, 2612, 2674, 2736, 51, 53, 42, 44, 57, 26, 58, 60},
    };
    // The version 5 layout can only be checked when the marker file exists.
    const std::string marker = dir_ + "/v5-marker";
    kit::writeBytes(marker, "");
    setenv("RAVLIN_ECR_V5_MARKER", marker.c_str(), 1);
    using Get = std::function<std::int64_t(cEcran&)>;
    struct Row {
        const char* what;
        int offset;
        char kind;  // '2' i16, '4' i32, 'c' one character
        std::int32_t value;
        Get get;
    };
    // Shortcut to the input sub-record, shared by the rows below.
    auto in = [](cEcran& e) -> cActivationSaisie& { return *e.MonActivationSaisie(); };
    for (const auto& l : layouts) {
        const int i = l.input;
        // Each row writes a value no other row uses, so a member read from the wrong offset or
        // with the wrong width shows as a wrong number. Values such as 120002 and 130000 exceed 16
        // bits, which proves that a full 32-bit read happened. All versions put the clear code at
        // 5 and the beep at 7, right after the 5-byte header.
        std::vector<Row> rows = {
            {"clear", 5, '2', 1201, [](cEcran& e) { return e.iEffacement; }},
            {"beep", 7, '4', 120002, [](cEcran& e) { return e.lBeep; }},
            {"scanner", i + 0, '2', 1203, [&](cEcran& e) { return in(e).iLaser; }},
            {"keyboard", i + 2, '4', 120004, [&](cEcran& e) { return in(e).lClavier; }},
            {"bar code 1", i + 6, '4', 205, [&](cEcran& e) { return in(e).lCodesBarresPossible1; }},
            {"bar code 6", i + 26, '4', 206, [&](cEcran& e) { return in(e).lCodesBarresPossible6; }},
            {"input column", i + 30, '2', 1207, [&](cEcran& e) { return in(e).GetX(); }},
            {"input row", i + 32, '2', 1208, [&](cEcran& e) { return in(e).GetY(); }},
            {"minimum", i + 34, '2', 1209, [&](cEcran& e) { return in(e).iMinimum; }},
            {"maximum", i + 36, '2', 1210, [&](cEcran& e) { return in(e).iMaximum; }},
            {"secret", i + 38, '2', 1211, [&](cEcran& e) { return in(e).iSecret; }},
            {"mass standard", i + 40, '2', 1212, [&](cEcran& e) { return in(e).iSaisieMasseStandard; }},
            {"mass fast", i + l.rapide, '2', 1213, [&](cEcran& e) { return in(e).iSaisieMasseRapide; }},
            {"default text", i + l.defaut, 'c', 'Q', [&](cEcran& e) { return in(e).sDefaut.at(0); }},
            {"line 2 column", l.lines + l.lineSize, '2', 1215, [](cEcran& e) { return e.MonAffichage(2)->GetX(); }},
            {"line 2 row", l.lines + l.lineSize + 2, '2', 1216, [](cEcran& e) { return e.MonAffichage(2)->GetY(); }},
            {"line 2 type", l.lines + l.lineSize + 6, '4', -1217, [](cEcran& e) { return e.MonAffichage(2)->lTypeTexte; }},
            {"line 2 font", l.lines + l.lineSize + 10, '4', 1218, [](cEcran& e) { return e.MonAffichage(2)->lFont; }},
            {"line 2 text", l.lines + l.lineSize + 14, 'c', 'R', [](cEcran& e) { return e.MonAffichage(2)->sTexte.at(0); }},
            {"line 4 row", l.lines + 3 * l.lineSize + 2, '2', 1220, [](cEcran& e) { return e.MonAffichage(4)->GetY(); }},
            {"field 2 column", l.fields + 6, '2', 1221, [](cEcran& e) { return e.MonChamps(2)->GetX(); }},
            {"field 2 row", l.fields + 8, '2', 1222, [](cEcran& e) { return e.MonChamps(2)->GetY(); }},
            {"field 4 length", l.fields + 22, '2', 1223, [](cEcran& e) { return e.MonChamps(4)->GetLongueur(); }},
            {"flag 0", l.flags, '2', 1224, [](cEcran& e) { return e.MesTouches()->i0; }},
            {"flag F1", l.flags + l.keyF1, '2', 1225, [](cEcran& e) { return e.MesTouches()->iF1; }},
            {"flag ESC", l.flags + l.keyEsc, '2', 1226, [](cEcran& e) { return e.MesTouches()->iEsc; }},
            {"flag Enter", l.flags + l.keyEnter, '2', 1227, [](cEcran& e) { return e.MesTouches()->iEntree; }},
            {"target 9", l.targets + 18, '2', 1228, [](cEcran& e) { return e.MesTouches()->iMenuSi9; }},
            {"target F1", l.targets + l.keyF1, '2', 1229, [](cEcran& e) { return e.MesTouches()->iMenuSiF1; }},
            {"target ESC", l.targets + l.keyEsc, '2', 1230, [](cEcran& e) { return e.MesTouches()->iMenuSiESC; }},
            {"target Enter", l.targets + l.keyEnter, '2', 1231, [](cEcran& e) { return e.MesTouches()->iMenuSiEntree; }},
        };
        // Only layouts that carry a member get its row; -1 in the layout marks it as absent.
        if (l.suivant >= 0) {
            rows.push_back({"next screen", i + l.suivant, '4', 120032, [&](cEcran& e) { return in(e).lEcranSuivantSaisieInterne; }});
        }
        if (l.shift >= 0) {
            rows.push_back({"shift", i + l.shift, '2', 1233, [&](cEcran& e) { return in(e).iShift; }});
            rows.push_back({"point", i + l.point, '2', 1234, [&](cEcran& e) { return in(e).iPoint; }});
        }
        if (l.version == 10) {
            rows.push_back({"model", 15, '2', 1235, [](cEcran& e) { return e.iTypelecteur; }});
            rows.push_back({"screen font", 17, '2', 1236, [](cEcran& e) { return e.lFont; }});
            rows.push_back({"line count", 19, '2', 1237, [](cEcran& e) { return e.iNbLigne; }});
            rows.push_back({"column count", 21, '2', 1238, [](cEcran& e) { return e.iNbColonne; }});
            rows.push_back({"input text type", i + 46, '2', 1239, [&](cEcran& e) { return in(e).lTypeTexte; }});
            rows.push_back({"input font", i + 48, '2', 1240, [&](cEcran& e) { return in(e).lFont; }});
            rows.push_back({"fill character", i + 50, 'c', 'S', [&](cEcran& e) { return in(e).sDefautChar.at(0); }});
            rows.push_back({"line 25 text", 112 + 24 * 94 + 14, 'c', 'T', [](cEcran& e) { return e.MonAffichage(25)->sTexte.at(0); }});
            rows.push_back({"field 25 length", 2462 + 24 * 6 + 4, '2', 1243, [](cEcran& e) { return e.MonChamps(25)->GetLongueur(); }});
        }
        std::string bytes = kit::buildFile(samples(2, l.version), l.version);
        // All writes go into record 2, so record 1 keeps its sample values and cannot hide a
        // shifted read.
        const std::size_t base = kit::recordLength(l.version);  // record 2
        for (const auto& r : rows) {
            const std::size_t at = base + static_cast<std::size_t>(r.offset);
            // The 16-bit values chosen here all fit, so the cast keeps them unchanged and none
            // triggers the reader's Overflow check.
            if (r.kind == '2') kit::putI16(bytes, at, static_cast<std::int16_t>(r.value));
            if (r.kind == '4') kit::putI32(bytes, at, r.value);
            if (r.kind == 'c') bytes.at(at) = static_cast<char>(r.value);
        }
        const int per = kit::chartValuesPerScreen(l.version);
        // The chart values of record 2 lie 4 bytes apart from the layout's chart offset, and they
        // land at chart elements per to 2 * per - 1.
        for (int v = 0; v < per; ++v) kit::putI32(bytes, base + static_cast<std::size_t>(l.chart + 4 * v), 130000 + v);
        messages_.clear();
        ASSERT_EQ(read(file("offsets.ecr", bytes)), cStockage::kLu) << l.version;
        EXPECT_TRUE(messages_.empty());
        for (const auto& r : rows) {
            EXPECT_EQ(r.get(*screens_[1]), r.value) << "version " << l.version << ": " << r.what;
        }
        for (int v = 0; v < per; ++v) {
            EXPECT_EQ(chart_[static_cast<std::size_t>(per + v)], 130000 + v) << "version " << l.version << " chart " << v;
        }
        // The file has two screens, so nothing lies beyond 2 * per.
        EXPECT_EQ(chart_[static_cast<std::size_t>(2 * per)], -7);
    }
}

TEST_F(Stockage, BarCodesBelow32ReadAs32) {
    auto records = samples(1, 10);
    // 0, 5 and 31 are raised to 32; 32 and anything above it up to 255 are kept.
    records[0].input.barCodes = {0, 5, 31, 32, 255, 128};
    ASSERT_EQ(read(file("codes.ecr", kit::buildFile(records, 10))), cStockage::kLu);
    auto& in = *screens_[0]->MonActivationSaisie();
    EXPECT_EQ(in.lCodesBarresPossible1, 32);
    EXPECT_EQ(in.lCodesBarresPossible2, 32);
    EXPECT_EQ(in.lCodesBarresPossible3, 32);
    EXPECT_EQ(in.lCodesBarresPossible4, 32);
    EXPECT_EQ(in.lCodesBarresPossible5, 255);
    EXPECT_EQ(in.lCodesBarresPossible6, 128);
}

TEST_F(Stockage, ArraysSmallerThanTheFileStopTheReadWithoutWritingPastThem) {
    const std::string path = file("hundred.ecr", kit::buildFile(samples(100, 10), 10));
    // Room for 50 screens while the file holds 100: the first 50 are stored with their 300 chart
    // values, then screen 51 ends the read.
    screens_.assign(50, nullptr);
    chart_.assign(6000, -7);
    EXPECT_EQ(stockage_.LireFichier(path, screens_, chart_), -1);
    expectOneMessage("Erreur dans LireFichier10 Subscript out of range: screen 51 is beyond the 50 screens of the array",
                     MessageIcon::None);
    for (const auto& s : screens_) EXPECT_NE(s, nullptr);
    EXPECT_NE(chart_[299], -7);
    EXPECT_EQ(chart_[300], -7);

    // A chart span cut out of a larger buffer: the guard after it must survive.
    messages_.clear();
    std::vector<std::int32_t> buffer(100, -7);
    std::vector<std::shared_ptr<cEcran>> screens(100);
    // A 64-element span out of a 100-element buffer: 10 screens use elements 0 to 59, and screen
    // 11 would need 60 to 65.
    EXPECT_EQ(stockage_.LireFichier(path, screens, std::span<std::int32_t>(buffer).first(64)), -1);
    expectOneMessage("Erreur dans LireFichier10 Subscript out of range: chart data of screen 11 go beyond the 64 "
                     "elements of the chart array",
                     MessageIcon::None);
    // Even elements 60 to 63, which would fit, stay untouched, so no part of screen 11's chart
    // data is written once it cannot all fit.
    for (std::size_t i = 60; i < 100; ++i) EXPECT_EQ(buffer[i], -7) << i;
    EXPECT_NE(screens[10], nullptr);  // screen 11 was filled before its chart data failed
    EXPECT_EQ(screens[11], nullptr);
}

TEST_F(Stockage, ExistingScreensAreFilledInPlace) {
    const std::string path = file("v9.ecr", kit::buildFile(samples(2, 9), 9));
    // Slot 0 already holds a screen, which must be filled in place; slot 1 is empty and gets a new
    // screen.
    screens_.assign(2, nullptr);
    auto e = std::make_shared<cEcran>();
    e->iTypelecteur = 3;
    e->MonAffichage(6)->sTexte = "kept line";
    e->MonChamps(1)->sTexte = "value";
    e->MonChamps(7)->SetLongueur(9);
    e->MonActivationSaisie()->sDefautChar = "#";
    e->MonActivationSaisie()->SetSpace(0);
    e->MonActivationSaisie()->lTypeTexte = 5;
    screens_[0] = e;
    // Two version 9 screens with 6 values each need 12 of the 20 elements.
    chart_.assign(20, -7);
    ASSERT_EQ(stockage_.LireFichier(path, screens_, chart_), cStockage::kLu);
    // The same object is kept rather than replaced.
    EXPECT_EQ(screens_[0].get(), e.get());
    expectScreen(*e, kit::sampleScreen(1, 9), 9, 1);
    EXPECT_EQ(e->iTypelecteur, 3);
    EXPECT_EQ(e->MonAffichage(6)->sTexte, "kept line");
    EXPECT_EQ(e->MonChamps(1)->sTexte, "value");
    EXPECT_EQ(e->MonChamps(7)->GetLongueur(), 9);
    EXPECT_EQ(e->MonActivationSaisie()->sDefautChar, "#");
    EXPECT_EQ(e->MonActivationSaisie()->GetSpace(), 0);
    EXPECT_EQ(e->MonActivationSaisie()->lTypeTexte, 5);
    // A screen the reader creates keeps the class defaults where the record says nothing.
    EXPECT_EQ(screens_[1]->iTypelecteur, 0);
    EXPECT_EQ(screens_[1]->MonAffichage(6)->GetY(), 5);
    EXPECT_EQ(screens_[1]->MonActivationSaisie()->sDefautChar, "_");
}

TEST_F(Stockage, OlderVersionsLeaveTheMembersTheyDoNotCarry) {
    // Version 6 carries neither next screen nor shift and point; version 7 carries only the next
    // screen.
    for (int version : {6, 7}) {
        auto e = std::make_shared<cEcran>();
        e->MonActivationSaisie()->iShift = 4;
        e->MonActivationSaisie()->iPoint = 5;
        e->MonActivationSaisie()->lEcranSuivantSaisieInterne = 6;
        screens_.assign(1, e);
        // Two chart elements are enough for one record of either version, since the read must
        // succeed.
        chart_.assign(2, 0);
        ASSERT_EQ(stockage_.LireFichier(file("old.ecr", kit::buildFile(samples(1, version), version)), screens_, chart_),
                  cStockage::kLu);
        EXPECT_EQ(e->MonActivationSaisie()->iShift, 4);
        EXPECT_EQ(e->MonActivationSaisie()->iPoint, 5);
        EXPECT_EQ(e->MonActivationSaisie()->lEcranSuivantSaisieInterne,
                  version == 7 ? kit::sampleScreen(1, 7).input.nextScreen : 6);
    }
}

TEST_F(Stockage, UnreadPartsOfRecordsChangeNothing) {
    for (int version : {9, 10}) {
        // Reserved values, and in version 9 lines and fields 5 to 8, are filled with values that
        // would overflow or differ if they were read.
        const auto clean = samples(3, version);
        auto noisy = clean;
        for (auto& s : noisy) {
            s.reserved11 = 0x7FFFFFFF;
            for (auto& l : s.displayLines) l.reserved = -1;
            s.reservedSlots = {9, 9, 9, 9, 9, 9};
            if (version == 9) {
                for (int k = 4; k < 8; ++k) {
                    s.displayLines[static_cast<std::size_t>(k)] = {1, 2, 3, 70000, -70000, "NOT READ"};
                    s.fields[static_cast<std::size_t>(k)] = {-9, -9, -9};
                }
            }
        }
        std::string bytes = kit::buildFile(noisy, version);
        // Headers of records 2 and later are not looked at.
        bytes[kit::recordLength(version)] = '$';
        kit::putI16(bytes, kit::recordLength(version) + 1, 77);
        kit::putI16(bytes, 2 * kit::recordLength(version) + 3, -1);
        ASSERT_EQ(read(file("noisy.ecr", bytes)), cStockage::kLu) << version;
        EXPECT_TRUE(messages_.empty());
        for (int i = 0; i < 3; ++i) expectScreen(*screens_[static_cast<std::size_t>(i)], clean[static_cast<std::size_t>(i)], version, i + 1);
        if (version == 9) {
            EXPECT_EQ(screens_[0]->MonAffichage(5)->sTexte, "");
        }
    }
}

TEST_F(Stockage, TextsLoseOnlyTrailingBlanks) {
    auto records = samples(1, 9);
    // Leading blanks, an embedded NUL and an empty text must come back unchanged; only trailing
    // blanks go.
    records[0].displayLines[0].text = "AB";
    records[0].displayLines[1].text = "  AB";
    records[0].displayLines[2].text = std::string("A\0B", 3);
    records[0].displayLines[3].text = "";
    records[0].input.defaultText = " x ";
    ASSERT_EQ(read(file("texts.ecr", kit::buildFile(records, 9))), cStockage::kLu);
    EXPECT_EQ(screens_[0]->MonAffichage(1)->sTexte, "AB");
    EXPECT_EQ(screens_[0]->MonAffichage(2)->sTexte, "  AB");
    EXPECT_EQ(screens_[0]->MonAffichage(3)->sTexte, std::string("A\0B", 3));
    EXPECT_EQ(screens_[0]->MonAffichage(4)->sTexte, "");
    EXPECT_EQ(screens_[0]->MonActivationSaisie()->sDefaut, " x");
    auto v10 = samples(1, 10);
    // A blank fill character is kept as a one-space string, not trimmed away.
    v10[0].input.fillChar = ' ';
    // An 85-character text is cut to the 80 characters of a version 10 line.
    v10[0].displayLines[0].text = std::string(85, 'L');
    ASSERT_EQ(read(file("fill.ecr", kit::buildFile(v10, 10))), cStockage::kLu);
    EXPECT_EQ(screens_[0]->MonActivationSaisie()->sDefautChar, " ");
    EXPECT_EQ(screens_[0]->MonAffichage(1)->sTexte, std::string(80, 'L'));
}

TEST_F(Stockage, EventPassRunsOncePerRecord) {
    int passes = 0;
    // The hook runs once for each record read, so 10 records give 10 passes.
    stockage_.setEventPass([&passes] { ++passes; });
    ASSERT_EQ(read(file("ten.ecr", kit::buildFile(samples(10, 10), 10))), cStockage::kLu);
    EXPECT_EQ(passes, 10);
}

TEST_F(Stockage, NoSecondReadFromTheEventPass) {
    const std::string path = file("three.ecr", kit::buildFile(samples(3, 10), 10));
    std::int32_t inner = 0;
    // Calls the reader again from inside its own pass; that inner call must fail while the outer
    // read goes on. Clearing the hook stops later passes from trying again.
    stockage_.setEventPass([&] {
        std::vector<std::shared_ptr<cEcran>> s(3);
        std::vector<std::int32_t> c(18);
        inner = stockage_.LireFichier(path, s, c);
        stockage_.setEventPass({});
    });
    EXPECT_EQ(read(path), cStockage::kLu);
    EXPECT_EQ(inner, -1);
    // The message carries no version number, unlike the other LireFichier errors.
    expectOneMessage("Erreur dans LireFichier A screen file is already being read", MessageIcon::None);
    EXPECT_NE(screens_[2], nullptr);
}

TEST_F(Stockage, FailingEventPassEndsTheRead) {
    // An exception from the hook ends the read with -1, and its text is appended to the message.
    stockage_.setEventPass([] { throw std::runtime_error("host gone"); });
    EXPECT_EQ(read(file("two.ecr", kit::buildFile(samples(2, 8), 8))), -1);
    expectOneMessage("Erreur dans LireFichier8 host gone", MessageIcon::None);
}

TEST_F(Stockage, ScreenEmptiedByTheEventPassEndsTheRead) {
    // The host's events run between creating screen i and filling it.
    stockage_.setEventPass([this] {
        // On the pass for record 2, slot 1 has just been created; resetting it makes the reader
        // fail before filling screen 2.
        if (screens_[1]) screens_[1].reset();
    });
    EXPECT_EQ(read(file("three.ecr", kit::buildFile(samples(3, 10), 10))), -1);
    expectOneMessage("Erreur dans LireFichier10 Object variable or With block variable not set: screen 2 "
                     "was emptied while the file was read",
                     MessageIcon::None);
    EXPECT_NE(screens_[0], nullptr);
    EXPECT_EQ(screens_[2], nullptr);
    // Element 6 is screen 2's first chart value, which is never written.
    EXPECT_EQ(chart_[6], -7);
}

TEST_F(Stockage, DefaultSinkWritesUtf8ToStandardError) {
    cStockage plain;
    std::vector<std::shared_ptr<cEcran>> s(1);
    std::vector<std::int32_t> c(6);
    testing::internal::CaptureStderr();
    EXPECT_EQ(plain.LireFichier(dir_ + "/absent.ecr", s, c), -1);
    // The recorded messages above hold single-byte text, while the default sink writes UTF-8
    // followed by a newline.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Problème LireVersionFichier File not found\n");
}

TEST_F(Stockage, HeaderProbe) {
    using S = EcrHeader::Status;
    std::string v7 = kit::buildFile(samples(2, 7), 7, '@');
    // The probe returns the marker byte, version and count of the first header without reading any
    // record.
    const auto ok = readEcrHeader(file("v7.ecr", v7));
    EXPECT_EQ(ok.status, S::Ok);
    EXPECT_EQ(ok.marker, '@');
    EXPECT_EQ(ok.version, 7);
    EXPECT_EQ(ok.count, 2);
    std::string negative = v7;
    kit::putI16(negative, 1, -2);
    // The probe does not check the version range, so -2 comes back as stored.
    EXPECT_EQ(readEcrHeader(file("neg.ecr", negative)).version, -2);
    EXPECT_EQ(readEcrHeader(file("empty.ecr", "")).status, S::Empty);
    EXPECT_EQ(readEcrHeader(dir_).status, S::NotAFile);
    // A one-byte file fails on its marker before its length is looked at, so it is NotEcr rather
    // than a short header.
    EXPECT_EQ(readEcrHeader(file("x.ecr", "x")).status, S::NotEcr);
    const auto missing = readEcrHeader(dir_ + "/absent.ecr");
    EXPECT_EQ(missing.status, S::Error);
    EXPECT_EQ(missing.description, "File not found");
    // Built from a C string, so the NUL ends it: the file holds 2 bytes, as the message says.
    const auto shortHeader = readEcrHeader(file("short.ecr", "#\x0A\x00"));
    EXPECT_EQ(shortHeader.status, S::Error);
    EXPECT_EQ(shortHeader.description, "Input past end of file: the header holds 2 of its 5 bytes");
}

TEST_F(Stockage, FilesLargerThanOneReadBlock) {
    // 400 records of 2760 bytes: record 380 straddles the first 1 MiB block.
    const auto records = samples(400, 10);
    const std::string path = file("big.ecr", kit::buildFile(records, 10));
    // 400 slots and 400 * 6 = 2400 chart values exactly fit the file.
    ASSERT_EQ(read(path, 400, 2400), cStockage::kLu);
    EXPECT_TRUE(messages_.empty());
    for (int i : {1, 379, 380, 381, 400}) {
        expectScreen(*screens_[static_cast<std::size_t>(i - 1)], records[static_cast<std::size_t>(i - 1)], 10, i);
    }
    for (std::size_t i = 0; i < 400; ++i) {
        for (std::size_t v = 0; v < 6; ++v) ASSERT_EQ(chart_[6 * i + v], records[i].chart[v]) << i;
    }
}

// Parts the reader filled without any handle given out yet behave like any other part.
TEST_F(Stockage, ReadPartsCanBeHeldEmptiedAndReplacedOneByOne) {
    const auto records = samples(1, 10);
    ASSERT_EQ(read(file("one.ecr", kit::buildFile(records, 10)), 1, 6), cStockage::kLu);
    std::shared_ptr<cEcran> e = screens_[0];
    const kit::ScreenRecord& s = records[0];
    ASSERT_TRUE(e->hasMesTouches());
    ASSERT_TRUE(e->hasMonActivationSaisie());

    // After emptying, the accessor hands out a new part with an empty text and row 0, not the
    // values that were read.
    e->setMonAffichage(1, nullptr);  // emptied before any handle was made
    EXPECT_FALSE(e->hasMonAffichage(1));
    EXPECT_EQ(e->MonAffichage(1)->sTexte, "");
    EXPECT_EQ(e->MonAffichage(1)->GetY(), 0);
    // An emptied key part is replaced by one with every flag and target at 0.
    e->setMesTouches(nullptr);
    EXPECT_FALSE(e->hasMesTouches());
    for (int key = 0; key < cTouches::kNbTouches; ++key) {
        EXPECT_EQ(e->MesTouches()->flag(key), 0);
        EXPECT_EQ(e->MesTouches()->target(key), 0);
    }

    auto own = std::make_shared<cChamps>();
    // An object set from outside is returned as the same pointer, and the parts next to it keep
    // their read values.
    e->setMonChamps(2, own);
    EXPECT_EQ(e->MonChamps(2), own);
    EXPECT_EQ(e->MonChamps(3)->GetLongueur(), s.fields[2].length);
    EXPECT_EQ(e->MonAffichage(2)->sTexte, trimRight(s.displayLines[1].text));

    // Handles taken from the screen must keep their read values after the screen and every slot
    // holding it are gone.
    std::shared_ptr<cAffichage> ligne = e->MonAffichage(5);
    std::shared_ptr<cActivationSaisie> saisie = e->MonActivationSaisie();
    e.reset();
    screens_.clear();
    EXPECT_EQ(ligne->sTexte, trimRight(s.displayLines[4].text));
    EXPECT_EQ(ligne->GetX(), s.displayLines[4].x);
    EXPECT_EQ(saisie->lClavier, s.input.keyboard);
    // Only this test still holds the field installed above, so the released screen kept no
    // reference to it.
    EXPECT_EQ(own.use_count(), 1);
}
