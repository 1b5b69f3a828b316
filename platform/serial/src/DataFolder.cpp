/*
 * Picks the per-user data folder: RAVLIN_DATA_DIR as given, else XDG_STATE_HOME/ravlin, else
 * HOME/.local/state/ravlin, where an empty variable counts as unset. It creates the folder and
 * returns its path, or an empty string when no variable is set or the folder cannot be made.
 */
#include "ravlin/serial/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ravlin::serial {

std::string dataFolder() {
    namespace fs = std::filesystem;
    fs::path dir;
    if (const char* d = std::getenv("RAVLIN_DATA_DIR"); d && *d) {
        dir = d;
    } else if (const char* s = std::getenv("XDG_STATE_HOME"); s && *s) {
        dir = fs::path(s) / "ravlin";
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        dir = fs::path(h) / ".local" / "state" / "ravlin";
    } else {
        return {};
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec && !fs::is_directory(dir)) return {};
    return dir.string();
}

}  // namespace ravlin::serial
