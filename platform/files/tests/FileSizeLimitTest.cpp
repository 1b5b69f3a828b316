#include "platform/files/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/AtomicFile.h"

using namespace ravlin::platform;
namespace fs = std::filesystem;

namespace {

// Saves 64 KiB over a 4-byte file under a 16 KiB file-size limit in a child process: 0 when the
// save failed with "File too large" and left the old file whole.
int saveUnderALimit(const std::string& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ignoreFileSizeLimitSignal();
        const rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool saved = writeFileAtomically(path, std::string(64 * 1024, 'n'), &error);
        std::ifstream in(path, std::ios::binary);
        std::stringstream old;
        old << in.rdbuf();
        ::_exit(!saved && error.find("File too large") != std::string::npos && old.str() == "old\n" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(FileSizeLimit, ASavePastTheLimitFailsLikeAFullDisk)
{
    std::string pattern = (fs::temp_directory_path() / "ravlin-fsize-XXXXXX").string();
    const fs::path d = ::mkdtemp(pattern.data());
    const std::string path = (d / "doc.ecr").string();
    std::ofstream(path, std::ios::binary) << "old\n";
    EXPECT_EQ(saveUnderALimit(path), 0);
    EXPECT_FALSE(fs::exists(AtomicFile::temporaryPathFor(path)));
    fs::remove_all(d);
}

}  // namespace
