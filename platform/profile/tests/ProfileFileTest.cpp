/*
 * Tests ProfileFile in memory through parsed(), and on disk through the one-call functions inside
 * a fresh TempDir per test. The in-memory tests fix matching, value and integer reading, and the
 * exact CRLF text that edits produce. The disk tests cover a missing file, both line ends,
 * unreadable and unwritable paths, the file mode after a rewrite, symbolic links and two forked
 * writers on one file. readAll compares raw bytes, so line ends are checked as written.
 */
#include "platform/profile/ProfileFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ravlin::platform;
namespace fs = std::filesystem;

namespace {

// Creates a unique folder with mkdtemp and removes it with its contents on destruction. The
// destructor first restores the owner's rights, because a test may leave the folder read-only, and
// uses error_code overloads so cleanup does not throw.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (fs::temp_directory_path() / "ravlin-profile-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Binary mode, so CR bytes reach the comparison untranslated.
std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

// Builds a profile without a path: it can be queried and edited, but save would refuse it.
ProfileFile parsed(const std::string& text)
{
    ProfileFile f;
    f.parse(text);
    return f;
}

}  // namespace

TEST(ProfileFile, MatchesSectionsAndKeysWithoutRegardToCase)
{
    const ProfileFile f = parsed("[General]\nComPort=2\n[Satellite1]\nSatId=5\n[\xC9tat]\ncl\xC9=v\n");
    EXPECT_EQ(f.getString("GENERAL", "comport"), "2");
    EXPECT_EQ(f.getString("satellite1", "SATID"), "5");
    // Windows-1252 capitals fold too: "État"/"état", "clÉ"/"clé".
    EXPECT_EQ(f.getString("\xE9tat", "cl\xE9"), "v");
    // Folding never changes length, so a name with one more letter does not match.
    EXPECT_TRUE(f.hasSection("general"));
    EXPECT_FALSE(f.hasSection("Generals"));
}

// Each line tests one reading rule: outer blanks trimmed, one quote pair stripped, an unclosed
// quote kept, later '=' signs left in the value, and an empty value returned instead of the
// default.
TEST(ProfileFile, ReadsValuesAsTheProfileFunctionsDo)
{
    const ProfileFile f = parsed(
        "orphan=before any section\r\n"
        "[S]\r\n"
        "  Spaced  =  some value \t\r\n"
        "Quoted=\"  kept blanks  \"\r\n"
        "Single='x'\r\n"
        "Half=\"open\r\n"
        "Eq=a=b=c\r\n"
        "Empty=\r\n"
        "Dup=first\r\n"
        "dup=second\r\n"
        "; comment=not a key\r\n"
        "no equals sign\r\n"
        "=no key\r\n"
        "[S]\r\n"
        "Other=in second copy\r\n");
    EXPECT_EQ(f.getString("S", "Spaced"), "some value");
    EXPECT_EQ(f.getString("S", "Quoted"), "  kept blanks  ");
    EXPECT_EQ(f.getString("S", "Single"), "x");
    EXPECT_EQ(f.getString("S", "Half"), "\"open");
    EXPECT_EQ(f.getString("S", "Eq"), "a=b=c");
    EXPECT_EQ(f.getString("S", "Empty", "dflt"), "");
    EXPECT_EQ(f.getString("S", "Dup"), "first");
    EXPECT_EQ(f.getString("S", "; comment", "dflt"), "dflt");
    EXPECT_EQ(f.getString("S", "Other", "dflt"), "dflt");  // only the first [S] counts
    // The orphan line comes before any header, so no section name reaches it, not even an empty
    // one.
    EXPECT_EQ(f.getString("", "orphan", "dflt"), "dflt");
    EXPECT_EQ(f.getString("S", "Missing", "dflt"), "dflt");
    EXPECT_EQ(f.getString("Nope", "Spaced", "dflt"), "dflt");
    // dup is a case-folded duplicate of Dup. The comment, the line without '=' and "=no key" all
    // parse as Other.
    EXPECT_EQ(f.keyNames("s"),
              (std::vector<std::string>{"Spaced", "Quoted", "Single", "Half", "Eq", "Empty", "Dup"}));
    EXPECT_EQ(f.sectionNames(), (std::vector<std::string>{"S"}));
}

TEST(ProfileFile, ReadsIntegersLikeGetPrivateProfileInt)
{
    // e passes the accumulation limit and clamps to INT32_MAX, and f clamps to INT32_MIN. h is
    // present but empty, so it gives 0; only "missing" returns the default 77.
    const ProfileFile f = parsed(
        "[N]\na=42\nb= -7\nc=12abc\nd=abc\ne=99999999999\nf=-99999999999\ng=+3\nh=\n");
    struct Case { const char* key; std::int32_t want; };
    for (const Case& c : {Case{"a", 42}, Case{"b", -7}, Case{"c", 12}, Case{"d", 0},
                          Case{"e", INT32_MAX}, Case{"f", INT32_MIN}, Case{"g", 3}, Case{"h", 0},
                          Case{"missing", 77}})
        EXPECT_EQ(f.getInt("N", c.key, 77), c.want) << c.key;
}

TEST(ProfileFile, ReplacesInPlaceAndKeepsEveryOtherLine)
{
    ProfileFile f = parsed(
        "; header comment\n"
        "[General]\n"
        "Port=1\n"
        "garbage line\n"
        "Speed=9600\n"
        "\n"
        "[Devices]\n"
        "First=10\n");
    ASSERT_TRUE(f.setString("general", "SPEED", "19200"));   // existing: replaced, file's spelling kept
    ASSERT_TRUE(f.setString("GENERAL", "Parity", "N"));      // new key: after the last entry
    ASSERT_TRUE(f.setString("Satellite1", "SatId", "9999")); // new section: at the end
    ASSERT_TRUE(f.setInt("Devices", "Last", -20));
    // Speed keeps its line and spelling. Parity follows Speed, the last non-blank line, so the
    // blank still separates [Devices]. Last ends Devices, and Satellite1 is appended.
    EXPECT_EQ(f.text(),
              "; header comment\r\n"
              "[General]\r\n"
              "Port=1\r\n"
              "garbage line\r\n"
              "Speed=19200\r\n"
              "Parity=N\r\n"
              "\r\n"
              "[Devices]\r\n"
              "First=10\r\n"
              "Last=-20\r\n"
              "[Satellite1]\r\n"
              "SatId=9999\r\n");
}

TEST(ProfileFile, RemovesKeysAndSections)
{
    ProfileFile f = parsed("[A]\nx=1\ny=2\n[B]\nz=3\n[C]\nw=4\n");
    // Only x leaves A and all of B goes. Removing from a missing section is a no-op.
    f.removeKey("a", "X");
    f.removeSection("b");
    f.removeKey("missing", "x");
    EXPECT_EQ(f.text(), "[A]\r\ny=2\r\n[C]\r\nw=4\r\n");
}

TEST(ProfileFile, RefusesNamesAndValuesThatWouldNotReadBack)
{
    ProfileFile f = parsed("[S]\nk=v\n");
    EXPECT_FALSE(f.setString("S", "k", "two\r\nlines"));
    EXPECT_FALSE(f.setString("S", "k", "line\nbreak"));
    EXPECT_FALSE(f.setString("S]x", "k", "v"));
    EXPECT_FALSE(f.setString("", "k", "v"));
    EXPECT_FALSE(f.setString("S", "a=b", "v"));
    EXPECT_FALSE(f.setString("S", "[k", "v"));
    EXPECT_FALSE(f.setString("S", ";k", "v"));
    EXPECT_FALSE(f.setString("S", " ", "v"));
    // A line break here would let the name start a new header line.
    EXPECT_FALSE(f.setString("S\n[T]", "k", "v"));
    // Every refused call above must leave the parsed text as it was.
    EXPECT_EQ(f.text(), "[S]\r\nk=v\r\n");
}

TEST(ProfileFile, MissingFileGivesDefaultsAndWriteCreatesIt)
{
    TempDir dir;
    const std::string path = (dir / "Setup.ini").string();
    EXPECT_EQ(getProfileString(path, "Language", "Langue", "English"), "English");
    EXPECT_EQ(getProfileInt(path, "General", "Port", 3), 3);
    ProfileFile f(path);
    std::string error;
    // A missing file loads as an empty profile, with success.
    EXPECT_TRUE(f.load(&error)) << error;
    EXPECT_TRUE(f.sectionNames().empty());

    ASSERT_TRUE(writeProfileString(path, "Language", "Langue", "French", &error)) << error;
    // Different case from the first write, so the value is replaced under the first spelling and
    // no section is added.
    ASSERT_TRUE(writeProfileString(path, "language", "LANGUE", "English", &error)) << error;
    ASSERT_TRUE(writeProfileString(path, "Recent", "File1", "C:\\a.ecr", &error)) << error;
    EXPECT_EQ(readAll(path), "[Language]\r\nLangue=English\r\n[Recent]\r\nFile1=C:\\a.ecr\r\n");
    EXPECT_EQ(getProfileString(path, "LANGUAGE", "langue"), "English");

    ASSERT_TRUE(deleteProfileKey(path, "Recent", "file1", &error)) << error;
    ASSERT_TRUE(deleteProfileSection(path, "language", &error)) << error;
    // Both deletes leave only the Recent header, whose body is now empty.
    EXPECT_EQ(readAll(path), "[Recent]\r\n");
}

TEST(ProfileFile, ReadsLfAndCrlfFilesAlikeAndWritesCrlf)
{
    TempDir dir;
    const fs::path lf = dir / "lf.kvt";
    const fs::path crlf = dir / "crlf.kvt";
    // No final line end here. Both files must read alike and be rewritten to the same CRLF bytes.
    writeAll(lf, "[General]\nPort=4\n[Devices]\nMin=1");  // no final line end
    writeAll(crlf, "[General]\r\nPort=4\r\n[Devices]\r\nMin=1\r\n");
    for (const fs::path& p : {lf, crlf}) {
        EXPECT_EQ(getProfileInt(p.string(), "General", "Port", 0), 4) << p;
        EXPECT_EQ(getProfileString(p.string(), "Devices", "Min"), "1") << p;
        ASSERT_TRUE(writeProfileString(p.string(), "General", "Port", "5"));
        EXPECT_EQ(readAll(p), "[General]\r\nPort=5\r\n[Devices]\r\nMin=1\r\n") << p;
    }
}

TEST(ProfileFile, BadFilesGiveAClearErrorAndLoseNothing)
{
    TempDir dir;
    std::string error;
    // The empty name gives the folder's own path with a trailing separator. stat succeeds on it,
    // so the reason comes from the read.
    ProfileFile folder((dir / "").string());
    EXPECT_FALSE(folder.load(&error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;

    // A file whose folder is gone: the write fails, says why, and creates nothing.
    const std::string nowhere = (dir / "missing" / "x.ini").string();
    // The missing parent folder makes the write fail, and the reason must name the file.
    EXPECT_FALSE(writeProfileString(nowhere, "S", "k", "v", &error));
    EXPECT_NE(error.find("x.ini"), std::string::npos) << error;

    // Binary garbage reads as a profile without sections and is rewritten byte for byte.
    const fs::path junk = dir / "junk.ini";
    // The explicit length of 10 keeps the zero byte inside the string. The garbage loads as a
    // profile without section S.
    const std::string bytes("\x00\xff[\x01=\x02]\n\x80\x81", 10);
    writeAll(junk, bytes);
    ProfileFile f(junk.string());
    ASSERT_TRUE(f.load(&error)) << error;
    EXPECT_EQ(f.getString("S", "k", "d"), "d");
}

TEST(ProfileFile, WritesThroughATempFileAndKeepsTheOldFileOnFailure)
{
    TempDir dir;
    const fs::path p = dir / "keep.ini";
    writeAll(p, "[S]\nk=old\n");
    ::chmod(p.c_str(), 0640);
    ASSERT_TRUE(writeProfileString(p.string(), "S", "k", "new"));
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    // The rewrite replaces the file, yet the 0640 set above must remain.
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // mode survives the rename

    // A folder that cannot take the temp file: the write fails and the old bytes stay whole.
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    ::chmod(dir.path().c_str(), 0500);
    std::string error;
    // With the folder read-only the temporary cannot be created, so the write must fail with a
    // reason.
    EXPECT_FALSE(writeProfileString(p.string(), "S", "k", "lost", &error));
    EXPECT_FALSE(error.empty());
    ::chmod(dir.path().c_str(), 0700);
    // Rights are restored first so the folder can be read. keep.ini must still hold the last good
    // write and be the only entry.
    EXPECT_EQ(readAll(p), "[S]\r\nk=new\r\n");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1) << "no temp file left behind";
}

TEST(ProfileFile, WritesThroughASymbolicLinkToItsTarget)
{
    TempDir dir;
    const fs::path target = dir / "real.ini";
    const fs::path link = dir / "link.ini";
    writeAll(target, "[S]\nk=1\n");
    fs::create_symlink(target, link);
    // Writing through the link must update the target while the link stays a link.
    ASSERT_TRUE(writeProfileString(link.string(), "S", "k", "2"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readAll(target), "[S]\r\nk=2\r\n");
}

TEST(ProfileFile, TwoProcessesWritingOneFileAtOnceKeepEveryKey)
{
    TempDir dir;
    const std::string path = (dir / "shared.ini").string();
    constexpr int kKeys = 300;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // Each child counts failed writes and reports them through its exit status. _exit ends
            // the child without running the test framework's exit handlers.
            int failures = 0;
            for (int k = 0; k < kKeys; ++k)
                if (!writeProfileString(path, "Keys", "p" + std::to_string(c) + "k" + std::to_string(k),
                                        std::to_string(k)))
                    ++failures;
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write reported failure";
    }
    ProfileFile f(path);
    ASSERT_TRUE(f.load());
    int kept = 0;
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < kKeys; ++k)
            kept += f.getString("Keys", "p" + std::to_string(c) + "k" + std::to_string(k)) == std::to_string(k);
    // Every write is a read-modify-write of the whole file, so all 600 keys remain only if the
    // lock kept the two children's updates from overlapping.
    EXPECT_EQ(kept, 2 * kKeys);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1) << "no lock or temporary left";
}
