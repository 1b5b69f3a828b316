/*
 * Reads the first five bytes of a screen file with plain POSIX calls and classifies the file
 * without reporting any message. The status stays Error unless a later step sets it, and open,
 * stat or read failures leave their reason in description.
 */
#include "ecran/EcrHeader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Erreurs.h"
#include "platform/files/RegularFile.h"

namespace ravlin::ecran {

EcrHeader readEcrHeader(const std::string& path) {
    EcrHeader h;
    // O_NONBLOCK keeps an open on a pipe from waiting for a writer; fstat then reports the pipe as
    // NotAFile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        h.description = descriptionErrno(errno);
        return h;
    }
    struct stat st {};
    unsigned char b[5] = {};
    std::size_t lus = 0;
    if (::fstat(fd, &st) != 0) {
        h.description = descriptionErrno(errno);
    } else if (!S_ISREG(st.st_mode)) {
        h.status = EcrHeader::Status::NotAFile;
        h.description = platform::notRegularReason(st.st_mode);
    } else if (st.st_size == 0) {
        h.status = EcrHeader::Status::Empty;
    } else {
        // Retries on EINTR and stops at end of file, so a file shorter than the header leaves lus
        // below 5.
        while (lus < sizeof b) {
            const ssize_t r = ::read(fd, b + lus, sizeof b - lus);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) {
                h.description = descriptionErrno(errno);
                break;
            }
            if (r == 0) break;
            lus += static_cast<std::size_t>(r);
        }
        if (h.description.empty()) {
            if (lus == 0 || (b[0] != '#' && b[0] != '@')) {
                h.status = EcrHeader::Status::NotEcr;
            } else if (lus < sizeof b) {
                h.description = "Input past end of file: the header holds " + std::to_string(lus) + " of its 5 bytes";
            } else {
                h.status = EcrHeader::Status::Ok;
                h.marker = static_cast<char>(b[0]);
                // Little-endian: bytes 0x0A 0x00 give version 10.
                h.version = static_cast<std::int16_t>(b[1] | (b[2] << 8));
                h.count = static_cast<std::int16_t>(b[3] | (b[4] << 8));
            }
        }
    }
    ::close(fd);
    return h;
}

}  // namespace ravlin::ecran
