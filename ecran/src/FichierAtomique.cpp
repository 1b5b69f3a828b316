/*
 * Writes a file through a hidden temporary in the target's directory and renames it over the
 * target only after a flush to disk, so the target is either left as it was or fully replaced.
 * Ouvre creates the temporary, Ecrit appends to it, and Valide syncs, closes and renames it.
 * Abandonne closes and deletes any temporary still present; it also runs on every failure and in
 * the destructor. Each failure stores "path: reason" in erreur_ and returns false.
 */
#include "ecran/FichierAtomique.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ravlin::ecran {

FichierAtomique::~FichierAtomique()
{
    Abandonne();
}

bool FichierAtomique::echec(const std::string& quoi)
{
    // errno is read before Abandonne runs, because its close and unlink calls may overwrite it.
    erreur_ = quoi + ": " + std::strerror(errno);
    Abandonne();
    return false;
}

bool FichierAtomique::Ouvre(const std::string& chemin)
{
    // Any earlier temporary is dropped first, so the same object can be opened again.
    Abandonne();
    chemin_ = chemin;
    erreur_.clear();
    const std::filesystem::path p(chemin);
    // A path ending in a separator, such as "out/", has an empty filename and is refused as a
    // directory.
    if (p.filename().empty()) {
        errno = EISDIR;
        return echec(chemin);
    }
    const auto dossier = p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path();
    // Example: "docs/a.ecr" gives the template "docs/.a.ecr.XXXXXX"; keeping it in the same
    // directory keeps the later rename on one file system.
    std::string modele = (dossier / ("." + p.filename().string() + ".XXXXXX")).string();
    // mkstemp rewrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> tampon(modele.begin(), modele.end());
    tampon.push_back('\0');
    fd_ = ::mkstemp(tampon.data());
    if (fd_ < 0)
        return echec(chemin);
    temporaire_ = tampon.data();
    // mkstemp makes the file private; a document gets the usual permissions.
    const mode_t masque = ::umask(0);
    ::umask(masque);
    ::fchmod(fd_, 0666 & ~masque);
    return true;
}

bool FichierAtomique::Ecrit(const void* donnees, size_t taille)
{
    if (fd_ < 0) {
        errno = EBADF;
        return echec(chemin_);
    }
    const char* p = static_cast<const char*>(donnees);
    // write may take fewer bytes than asked, so the loop advances past what it took and retries
    // after EINTR.
    while (taille > 0) {
        const ssize_t n = ::write(fd_, p, taille);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return echec(chemin_);
        }
        p += n;
        taille -= static_cast<size_t>(n);
    }
    return true;
}

bool FichierAtomique::Valide()
{
    if (fd_ < 0) {
        errno = EBADF;
        return echec(chemin_);
    }
    if (::fsync(fd_) != 0)
        return echec(chemin_);
    // fd_ is cleared before close, so that a failed close does not lead Abandonne to close the
    // descriptor a second time.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return echec(chemin_);
    if (::rename(temporaire_.c_str(), chemin_.c_str()) != 0)
        return echec(chemin_);
    // Clearing the name after the rename keeps Abandonne from unlinking the file now at chemin_.
    temporaire_.clear();
    return true;
}

void FichierAtomique::Abandonne()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporaire_.empty()) {
        ::unlink(temporaire_.c_str());
        temporaire_.clear();
    }
}

}  // namespace ravlin::ecran
