#include "platform/files/FileLock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace ravlin::platform {

namespace {

// Locks held by this process, with the thread that holds each: a thread that asks again for a
// lock it holds would wait on itself, so it is refused at once.
std::mutex heldMutex;
std::map<std::string, std::thread::id> heldBy;

bool heldByThisThread(const std::string& lockPath)
{
    std::lock_guard<std::mutex> guard(heldMutex);
    const auto it = heldBy.find(lockPath);
    return it != heldBy.end() && it->second == std::this_thread::get_id();
}

}  // namespace

std::string hiddenBeside(const std::string& path, std::string_view suffix)
{
    const auto slash = path.find_last_of('/');
    const auto nameAt = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameAt) + "." + path.substr(nameAt) + std::string(suffix);
}

std::string FileLock::lockPathFor(const std::string& path) { return hiddenBeside(path, ".lock"); }

FileLock::~FileLock() { release(); }

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), lockPath_(std::move(other.lockPath_))
{
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        lockPath_ = std::move(other.lockPath_);
    }
    return *this;
}

bool FileLock::acquire(const std::string& path, std::string* error)
{
    release();
    const std::string lockPath = lockPathFor(path);
    if (heldByThisThread(lockPath)) {
        if (error) *error = path + ": the file is already being written";
        return false;
    }
    // The bound is on one holder: every release unlinks the lock file, so a new file under the
    // name means another writer got its turn, and a writer that keeps losing to busy peers is not
    // starved into a failure while each of them finishes.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    struct stat busy {};
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (error) *error = path + ": cannot create the lock file: " + std::strerror(errno);
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The previous holder may have removed the file between our open and our lock.
            struct stat mine {}, named {};
            if (::fstat(fd, &mine) == 0 && ::lstat(lockPath.c_str(), &named) == 0 &&
                mine.st_dev == named.st_dev && mine.st_ino == named.st_ino) {
                fd_ = fd;
                lockPath_ = lockPath;
                std::lock_guard<std::mutex> guard(heldMutex);
                heldBy[lockPath] = std::this_thread::get_id();
                return true;
            }
            ::close(fd);
            continue;
        }
        const int reason = errno;
        struct stat held {};
        if (reason == EWOULDBLOCK && ::fstat(fd, &held) == 0 &&
            (held.st_dev != busy.st_dev || held.st_ino != busy.st_ino)) {
            busy = held;
            deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        }
        ::close(fd);
        if (reason != EWOULDBLOCK && reason != EINTR) {
            if (error) *error = path + ": cannot lock the file: " + std::strerror(reason);
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            if (error) *error = path + ": the file is being written by another program";
            return false;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(2000));
    }
}

void FileLock::release()
{
    if (fd_ < 0) return;
    {
        std::lock_guard<std::mutex> guard(heldMutex);
        heldBy.erase(lockPath_);
    }
    // Removed while still locked, so no one can lock this file after us and believe it holds the lock.
    ::unlink(lockPath_.c_str());
    ::close(fd_);
    fd_ = -1;
    lockPath_.clear();
}

}  // namespace ravlin::platform
