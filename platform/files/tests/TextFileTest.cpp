/*
 * Tests readTextFile on an empty file, on files exactly at and one byte past kMaxTextFileBytes,
 * and on a folder, a FIFO and a missing path. Each row gives the expected result, the size read
 * and a piece of the reason.
 */
#include "platform/files/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace ravlin::platform;
namespace fs = std::filesystem;

namespace {

TEST(TextFile, ReadsUpToTheCapAndRefusesTheRestWithItsReason)
{
    std::string modele = (fs::temp_directory_path() / "ravlin-text-XXXXXX").string();
    const fs::path d = ::mkdtemp(modele.data());
    // Writes taille bytes of 'x' under the given name and returns its path.
    const auto ecrit = [&](const char* nom, std::size_t taille) {
        std::ofstream(d / nom, std::ios::binary) << std::string(taille, 'x');
        return (d / nom).string();
    };
    fs::create_directory(d / "folder");
    ::mkfifo((d / "fifo").c_str(), 0600);
    struct Cas {
        std::string chemin;
        bool lu;
        std::size_t taille;
        const char* raison;
    };
    const Cas cas[] = {
        {ecrit("empty", 0), true, 0, ""},
        {ecrit("cap", kMaxTextFileBytes), true, kMaxTextFileBytes, ""},
        {ecrit("over", kMaxTextFileBytes + 1), false, 0, "file too large"},
        {(d / "folder").string(), false, 0, "not a regular file"},
        {(d / "fifo").string(), false, 0, "not a regular file"},
        {(d / "missing").string(), false, 0, "No such file or directory"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.chemin);
        // octets starts non-empty, so the expected size 0 on refused rows shows the output is
        // emptied on failure, not left stale.
        std::string octets = "stale", raison;
        EXPECT_EQ(readTextFile(k.chemin, octets, &raison), k.lu);
        EXPECT_EQ(octets.size(), k.taille);
        // For rows whose expected reason is empty, find returns 0, so this passes whatever reason
        // is left.
        EXPECT_NE(raison.find(k.raison), std::string::npos) << raison;
        if (!k.lu) {
            // rfind from position 0 tests a prefix: a refusal must start with the path and ": ".
            EXPECT_EQ(raison.rfind(k.chemin + ": ", 0), 0u) << raison;
        }
    }
    fs::remove_all(d);
}

}  // namespace
