#pragma once
#include <cerrno>
#include <cstring>
#include <string>

namespace ravlin::ecran {

// The wording users saw for the common file failures; strerror for the rest.
inline std::string descriptionErrno(int e) {
    switch (e) {
        case ENOENT: return "File not found";
        case ENOTDIR: return "Path not found";
        case EACCES:
        case EPERM: return "Permission denied";
        default: return std::strerror(e);
    }
}

}  // namespace ravlin::ecran
