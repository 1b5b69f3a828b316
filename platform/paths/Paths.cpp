/*
 * Resolves the programs' folders. The home folder comes from HOME, then the password database,
 * then the current folder. The program folder comes from /proc/self/exe, and resources from
 * ../share/ravlin beside it when that exists. Data and config folders come from environment
 * variables with XDG fallbacks, and are created with mode 0700 when asked and missing.
 */
#include "platform/paths/Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace ravlin::platform {

namespace fs = std::filesystem;

namespace {

// Unset and empty both give "", so callers treat them alike.
std::string envValue(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An XDG base folder from its variable, or home/fallback when unset, empty or relative.
fs::path xdgFolder(const char* variable, const fs::path& fallbackUnderHome)
{
    const std::string v = envValue(variable);
    // A relative value such as "relative/ignored" falls back to the home folder plus the fallback
    // path.
    if (!v.empty() && fs::path(v).is_absolute()) return fs::path(v);
    return homeDir() / fallbackUnderHome;
}

// Makes the folder only when it is missing, then sets exactly owner read, write and execute.
// Errors are swallowed and the path is returned either way; an existing folder keeps its
// permissions.
fs::path ensure(const fs::path& folder, bool create)
{
    if (create) {
        std::error_code ec;
        if (!fs::exists(folder, ec)) {
            fs::create_directories(folder, ec);
            if (!ec)
                fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
        }
    }
    return folder;
}

}  // namespace

fs::path homeDir()
{
    const std::string home = envValue("HOME");
    if (!home.empty()) return fs::path(home);
    // Used when HOME is unset or empty; an entry with an empty home folder is skipped.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return fs::path(pw->pw_dir);
    std::error_code ec;
    // On failure current_path with an error code gives an empty path.
    return fs::current_path(ec);
}

fs::path programDir()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) return exe.parent_path();
    return fs::current_path(ec);
}

fs::path programFile(const std::string& name) { return programDir() / name; }

fs::path resourceDirOf(const fs::path& programFolder)
{
    std::error_code ec;
    // Lexical normalizing removes the "..", so /usr/bin gives /usr/share/ravlin without following
    // links.
    const fs::path installed = (programFolder / ".." / "share" / "ravlin").lexically_normal();
    if (fs::is_directory(installed, ec)) return installed;
    return programFolder;
}

fs::path resourceDir() { return resourceDirOf(programDir()); }

fs::path resourceFile(const std::string& name) { return resourceDir() / name; }

fs::path writableFile(const fs::path& folder, const std::string& name)
{
    // A missing folder also fails access, which sends the file to the data folder.
    if (::access(folder.c_str(), W_OK) == 0) return folder / name;
    return dataFile(name);
}

fs::path dataDir(bool create)
{
    // RAVLIN_DATA_DIR is used as given, with no check that it is absolute.
    const std::string own = envValue("RAVLIN_DATA_DIR");
    if (!own.empty()) return ensure(fs::path(own), create);
    return ensure(xdgFolder("XDG_STATE_HOME", fs::path(".local") / "state") / "ravlin", create);
}

fs::path configDir(bool create)
{
    return ensure(xdgFolder("XDG_CONFIG_HOME", ".config") / "ravlin", create);
}

// Calls dataDir with create left true, so the data folder is made if missing.
fs::path dataFile(const std::string& name) { return dataDir() / name; }

}  // namespace ravlin::platform
