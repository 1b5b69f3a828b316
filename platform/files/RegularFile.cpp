/*
 * Opens names given from outside only when they are regular files, never blocks on a FIFO or a
 * device, and never follows a link when writing. Both opens hand the descriptor to keepIfRegular,
 * which checks what was actually opened and clears O_NONBLOCK again. refuse builds "<path>:
 * reason" and returns -1. appendToFile and emptyFile wrap the writing open for one-shot jobs.
 */
#include "platform/files/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravlin::platform {

namespace {

int refuse(const std::string& path, std::string* error, const std::string& reason)
{
    if (error) *error = path + ": " + reason;
    // The -1 lets callers return the result directly as a failed descriptor.
    return -1;
}

// A regular file opened without blocking goes on blocking as any file does; anything else is
// closed with its reason.
int keepIfRegular(int fd, const std::string& path, std::string* error)
{
    struct stat st {};
    std::string reason;
    // The check is made on the open descriptor, not on the name, which could change after the
    // open.
    if (::fstat(fd, &st) != 0) reason = std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) reason = notRegularReason(st.st_mode);
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) reason = std::strerror(errno);
    if (reason.empty()) return fd;
    ::close(fd);
    return refuse(path, error, reason);
}

}  // namespace

std::string notRegularReason(mode_t mode)
{
    // "is a symbolic link" can only come from callers that use lstat, such as the failed writing
    // open.
    const char* kind = S_ISDIR(mode)    ? "is a folder"
                       : S_ISFIFO(mode) ? "is a named pipe (FIFO)"
                       : S_ISLNK(mode)  ? "is a symbolic link"
                       : S_ISSOCK(mode) ? "is a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "is a device"
                                                         : nullptr;
    return kind ? std::string(kind) + ", not a regular file" : std::string("not a regular file");
}

int openRegularFile(const std::string& path, std::string* error)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return refuse(path, error, std::strerror(errno));
    return keepIfRegular(fd, path, error);
}

int openRegularFileForWriting(const std::string& path, WriteStart start, std::string* error)
{
    // O_NOFOLLOW with O_CREAT: a link of that name, dangling or not, is neither followed nor
    // created through. A FIFO without a reader fails at once (ENXIO) instead of waiting for one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                          0666);
    if (fd < 0) {
        const int reason = errno;
        struct stat st {};
        // After a failed open, lstat turns ELOOP from a link or ENXIO from a FIFO into a clear
        // reason such as "is a symbolic link, not a regular file".
        if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return refuse(path, error, notRegularReason(st.st_mode));
        return refuse(path, error, std::strerror(reason));
    }
    if (keepIfRegular(fd, path, error) < 0) return -1;
    // Truncation comes only after the regular-file check, so nothing else is ever cut.
    if (start == WriteStart::Emptied && ::ftruncate(fd, 0) != 0) {
        const int reason = errno;
        ::close(fd);
        return refuse(path, error, std::strerror(reason));
    }
    return fd;
}

bool appendToFile(const std::string& path, std::string_view bytes, std::string* error)
{
    const int fd = openRegularFileForWriting(path, WriteStart::AtEnd, error);
    if (fd < 0) return false;
    std::size_t done = 0;
    int reason = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 is treated as EIO, so the loop cannot spin forever.
            reason = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // A close error counts only when all the writes succeeded, and EINTR from close is not
    // reported.
    if (::close(fd) != 0 && reason == 0 && errno != EINTR) reason = errno;
    if (reason == 0) return true;
    refuse(path, error, std::strerror(reason));
    return false;
}

bool emptyFile(const std::string& path, std::string* error)
{
    const int fd = openRegularFileForWriting(path, WriteStart::Emptied, error);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace ravlin::platform
