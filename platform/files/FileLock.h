#pragma once
// An exclusive advisory lock (flock) that serialises the writers of one file across processes
// and threads. It is held on a lock file beside the file, ".<name>.lock", because the file itself
// is replaced by a rename on every write. The lock file is removed on release; a holder checks
// after locking that the file it locked is still the one at that name, so a lock file removed
// meanwhile by the previous holder is never shared.

#include <string>
#include <string_view>

namespace ravlin::platform {

// ".<name><suffix>" in the folder of path: the hidden helpers of a file's writers.
std::string hiddenBeside(const std::string& path, std::string_view suffix);

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Locks the file at path (path itself is neither read nor followed). Waits at most kWaitMs
    // on any one holder; false with the reason in *error when the lock cannot be had.
    bool acquire(const std::string& path, std::string* error = nullptr);
    void release();
    bool held() const { return fd_ >= 0; }

    static std::string lockPathFor(const std::string& path);

    static constexpr int kWaitMs = 10000;

private:
    int fd_ = -1;
    std::string lockPath_;
};

}  // namespace ravlin::platform
