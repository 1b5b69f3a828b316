/*
 * Replaces a file by writing a hidden temporary file beside its final target and renaming that
 * temporary over the target. open resolves symbolic links and takes the target's FileLock unless
 * the caller already holds it. It then settles the mode and owner from any existing file, clears a
 * leftover temporary and creates a fresh one. write fills the temporary; commit gives it owner and
 * mode, flushes, closes and renames it, then releases the lock. Every failure goes through fail,
 * which records the message and abandons, so the temporary is unlinked and the lock dropped.
 */
#include "platform/files/AtomicFile.h"
#include "platform/files/TextFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace ravlin::platform {

namespace {

// Hop bound for followLinks: a chain still on a link after this many steps is reported as ELOOP,
// which is how a circle of links gets refused.
constexpr int kMaxLinks = 40;  // as the kernel's own limit on a path's links

mode_t currentUmask()
{
    // umask() can only be read by setting it, which would race with other threads.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            try {
                // The field after "Umask:" is octal; strtoul skips the leading whitespace, so
                // "\t0022" gives 022.
                return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
            } catch (...) {
                break;
            }
        }
    }
    // Also reached when /proc cannot be read, has no Umask line or the value does not parse.
    return 022;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // For "a/b.cfg" this gives "a", for "/x" it gives "/", and for a bare name it gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Walks the chain one link at a time, so target ends on the last name even when that name does not
// exist yet. It returns false only when the hop bound is reached.
bool followLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        // A missing name or a non-link ends the walk with success; this is how a dangling link
        // leads to creating its target.
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf - 1);
        // When readlink fails, the walk stops on the current name and the later steps report any
        // problem.
        if (n < 0) return true;
        const std::string next(buf, static_cast<std::size_t>(n));
        const auto slash = target.find_last_of('/');
        // A relative link counts from the link's own folder, e.g. "dir/now.cfg" pointing to
        // "later.cfg" gives "dir/later.cfg".
        target = next.front() == '/' || slash == std::string::npos ? next
                                                                   : target.substr(0, slash + 1) + next;
    }
    errno = ELOOP;
    return false;
}

}  // namespace

std::string AtomicFile::resolveTarget(const std::string& path)
{
    std::string target;
    // The ELOOP result is ignored: for a circle of links this returns the name reached after the
    // last hop.
    followLinks(path, target);
    return target;
}

// Gives ".<name>.tmp" in the target's own folder, e.g. "dir/a.cfg" becomes "dir/.a.cfg.tmp".
// Staying in that folder keeps the rename within one filesystem.
std::string AtomicFile::temporaryPathFor(const std::string& target) { return hiddenBeside(target, ".tmp"); }

AtomicFile::~AtomicFile() { abandon(); }

bool AtomicFile::fail(const std::string& what, int reason)
{
    // A reason of 0 leaves out the system text, as for a target that is not a regular file;
    // abandon does not touch error_.
    error_ = path_ + ": " + what + (reason ? std::string(": ") + std::strerror(reason) : std::string());
    abandon();
    return false;
}

bool AtomicFile::open(const std::string& path, const Options& options)
{
    // Reopening drops any unfinished earlier write and its lock before anything else.
    abandon();
    path_ = path;
    error_.clear();
    owner_.reset();
    if (path.empty() || path.back() == '/') return fail("not a file name", EISDIR);
    // Links are resolved before locking, so the lock sits beside the file that is actually
    // replaced.
    if (!followLinks(path, target_)) return fail("cannot follow the link", errno);
    std::string lockError;
    if (!options.lockHeld && !lock_.acquire(target_, &lockError)) {
        // The lock's message already names the path, so it is kept as it is; nothing is open yet
        // that would need abandoning.
        error_ = lockError;
        return false;
    }

    // With umask 022 this gives 0644.
    mode_ = options.mode ? *options.mode : (0666 & ~currentUmask());
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
        // A folder or a FIFO is refused here, e.g. "<path>: is a folder, not a regular file".
        if (!S_ISREG(st.st_mode)) return fail(notRegularReason(st.st_mode), 0);
        if (!options.mode) mode_ = st.st_mode & 07777;
        // An owner is recorded only for an existing file; a new file stays the writer's own.
        owner_ = std::make_pair(st.st_uid, st.st_gid);
    } else if (errno != ENOENT) {
        // ENOENT means a new file. Any other error stops here, e.g. a search permission refused on
        // a folder.
        return fail("cannot read the file's state", errno);
    }

    // Under the lock no other writer of this file is at work: a temporary file is one left behind.
    temporary_ = temporaryPathFor(target_);
    if (::unlink(temporary_.c_str()) != 0 && errno != ENOENT) {
        const int reason = errno;
        // Cleared first, so that abandon does not try the unlink again.
        temporary_.clear();
        return fail("cannot remove the temporary file left by an earlier write", reason);
    }
    // Private until complete; its final mode is given at commit.
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        const int reason = errno;
        temporary_.clear();
        // O_EXCL fails if the name reappeared after the unlink. A missing folder or one without
        // write permission also fails at this point.
        return fail("cannot create a temporary file in " + folderOf(target_), reason);
    }
    return true;
}

bool AtomicFile::write(const void* data, std::size_t size)
{
    // After commit or any failure fd_ is -1, so a later write reports EBADF.
    if (fd_ < 0) return fail("not open for writing", EBADF);
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write failed", errno);
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFile::commit()
{
    if (fd_ < 0) return fail("not open for writing", EBADF);
    // Owner first: changing it may clear set-id bits that the mode then restores.
    if (owner_) {
        struct stat st {};
        // fchown is tried only when the owner differs, so a writer that already owns the file
        // makes no ownership call.
        if (::fstat(fd_, &st) == 0 && (st.st_uid != owner_->first || st.st_gid != owner_->second) &&
            ::fchown(fd_, owner_->first, owner_->second) != 0) {
            // At least the group, where allowed; the file stays the writer's otherwise.
            if (::fchown(fd_, static_cast<uid_t>(-1), owner_->second) != 0) {
            }
        }
    }
    if (::fchmod(fd_, mode_) != 0) return fail("cannot set the file mode", errno);
    // The bytes reach the disk before the name is switched to them, so a crash cannot leave a
    // renamed but empty file.
    if (::fsync(fd_) != 0) return fail("cannot flush the file", errno);
    const int fd = fd_;
    // fd_ is cleared before close, so a failed close is not repeated by abandon, which still
    // unlinks the temporary.
    fd_ = -1;
    if (::close(fd) != 0) return fail("close failed", errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail("cannot replace the file", errno);
    // Cleared before releasing the lock, so neither abandon nor the destructor unlinks the file
    // just renamed into place.
    temporary_.clear();
    lock_.release();
    return true;
}

void AtomicFile::abandon()
{
    // Each step checks and then clears its own state, so repeated calls do nothing more.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    lock_.release();
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const AtomicFile::Options& options)
{
    AtomicFile file;
    // The chain stops at the first false step, and *error is written only on failure.
    const bool ok = file.open(path, options) && file.write(bytes) && file.commit();
    if (!ok && error) *error = file.error();
    return ok;
}

bool copyFileAtomically(const std::string& from, const std::string& to, std::string* error)
{
    const auto failed = [&](const std::string& what, int reason) {
        if (error) *error = from + ": " + what + ": " + std::strerror(reason);
        return false;
    };
    // A FIFO or a folder is refused without blocking, and *error already holds "<from>: reason".
    const int in = openRegularFile(from, error);
    if (in < 0) return false;
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        const int reason = errno;
        ::close(in);
        return failed("cannot be copied", reason);
    }
    AtomicFile::Options options;
    // The mode comes from the opened descriptor and overrides the mode of the backup being
    // replaced.
    options.mode = st.st_mode & 07777;
    AtomicFile out;
    bool ok = out.open(to, options);
    char buf[65536];
    while (ok) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        // An empty source ends here at once and is committed as an empty file.
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int reason = errno;
            ::close(in);
            // out's destructor abandons the temporary, so the old backup stays as it was.
            return failed("read failed", reason);
        }
        ok = out.write(buf, static_cast<std::size_t>(n));
    }
    ::close(in);
    // Committed only if the open and every write succeeded.
    ok = ok && out.commit();
    if (!ok && error) *error = out.error();
    return ok;
}

}  // namespace ravlin::platform
