#pragma once
// What every writer of a file must do beyond writing its bytes, as a table of cases run
// against one writer: write through a symbolic link and keep the link, keep a private file
// private, give a backup the mode of the file it copies, clear what a killed write left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace ravlin::testkit {

namespace safewrite {

inline std::string read(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void put(const std::filesystem::path& p, const std::string& bytes, mode_t mode)
{
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    ::chmod(p.c_str(), mode);
}

inline mode_t modeOf(const std::filesystem::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

}  // namespace safewrite

// The writer under test writes the file at a path (a name ending in extension) and returns
// success. backupOf names the backup it makes of an existing file, or is empty when it makes none.
struct SafeWriter {
    std::string extension;
    std::function<bool(const std::string& path)> write;
    std::function<std::string(const std::string& path)> backupOf;
};

inline void checkSafeWrites(const std::filesystem::path& folder, const SafeWriter& w)
{
    namespace fs = std::filesystem;
    using namespace safewrite;
    const std::string old = "previous content";
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& dir)> arrange;  // gives the path to write
        std::function<void(const fs::path& dir, const fs::path& written)> check;
    };
    const Case cases[] = {
        {"symbolic link",
         [&](const fs::path& dir) {
             put(dir / ("real" + w.extension), old, 0644);
             fs::create_symlink("real" + w.extension, dir / ("link" + w.extension));
             return dir / ("link" + w.extension);
         },
         [&](const fs::path& dir, const fs::path& link) {
             EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
             const std::string now = read(dir / ("real" + w.extension));
             EXPECT_NE(now, old);
             EXPECT_FALSE(now.empty());
         }},
        {"private file",
         [&](const fs::path& dir) {
             put(dir / ("own" + w.extension), old, 0600);
             if (w.backupOf) put(w.backupOf((dir / ("own" + w.extension)).string()), "older", 0644);
             return dir / ("own" + w.extension);
         },
         [&](const fs::path&, const fs::path& file) {
             EXPECT_EQ(modeOf(file), 0600u);
             if (w.backupOf) {
                 const fs::path backup = w.backupOf(file.string());
                 EXPECT_EQ(read(backup), old);
                 EXPECT_EQ(modeOf(backup), 0600u);
             }
         }},
        {"leftovers of a killed write",
         [&](const fs::path& dir) {
             const fs::path file = dir / ("left" + w.extension);
             put(file, old, 0644);
             put(dir / ("." + file.filename().string() + ".tmp"), "half a wri", 0600);
             put(dir / ("." + file.filename().string() + ".lock"), "", 0600);
             return file;
         },
         [&](const fs::path& dir, const fs::path& file) {
             EXPECT_NE(read(file), old);
             for (const auto& e : fs::directory_iterator(dir))
                 EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = folder / c.name;
        fs::create_directories(dir);
        const fs::path path = c.arrange(dir);
        ASSERT_TRUE(w.write(path.string()));
        c.check(dir, path);
    }
}

}  // namespace ravlin::testkit
