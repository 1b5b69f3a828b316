/*
 * Reads a whole regular file into a string, refusing any file over kMaxTextFileBytes both before
 * the read and during it. The buffer starts at the size fstat reports plus one byte, and it is
 * doubled up to one byte past the cap, so a file that grows while being read is still stopped
 * there. Every failure leaves bytes empty.
 */
#include "platform/files/TextFile.h"

#include "platform/files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravlin::platform {

namespace {

bool refuse(std::string& bytes, std::string* error, std::string text)
{
    bytes.clear();
    if (error) *error = std::move(text);
    return false;
}

std::string tooLarge(const std::string& path)
{
    // With the 4 MiB cap the message reads "file too large (> 4 MB)".
    return path + ": file too large (> " + std::to_string(kMaxTextFileBytes / (1024u * 1024u)) +
           " MB)";
}

}  // namespace

bool readTextFile(const std::string& path, std::string& bytes, std::string* error)
{
    const int fd = openRegularFile(path, error);
    if (fd < 0) {
        bytes.clear();
        return false;
    }
    struct Closer {
        int fd;
        // Closes the descriptor on each return, refusals included.
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return refuse(bytes, error, path + ": " + std::strerror(errno));
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxTextFileBytes)
        return refuse(bytes, error, tooLarge(path));
    // One byte past the cap tells a file that grew since fstat.
    bytes.assign(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // A buffer that is full at the cap plus one byte means the file is over the cap.
            if (bytes.size() > kMaxTextFileBytes) return refuse(bytes, error, tooLarge(path));
            // E.g. fstat reports 10 bytes, so the buffer starts at 11; if all 11 are read it grows
            // to 22.
            bytes.resize(std::min(bytes.size() * 2, kMaxTextFileBytes + 1));
        }
        const ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            return refuse(bytes, error, path + ": " + std::strerror(errno));
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    // Drops the unused tail; an empty file reads 0 into its 1-byte buffer and ends empty.
    bytes.resize(got);
    return true;
}

}  // namespace ravlin::platform
