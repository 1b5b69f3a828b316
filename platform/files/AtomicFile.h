#pragma once
// The one way every program of the suite replaces a file: the new bytes go to a temporary file
// beside the target, ".<name>.tmp", which is renamed over the target once complete, so a reader
// or a crash only ever sees the whole old or the whole new file.
//
// - A symbolic link is written through: its final target is replaced and the link stays.
// - The replaced file keeps its mode and, where the process may set it, its owner and group; a
//   new file gets 0666 less the umask, unless the caller gives a mode (a backup copies the mode of
//   the file it copies).
// - Writers of one file are serialised by its FileLock, held from open to commit; the temporary
//   file therefore has a fixed name, and one left by a writer that was killed is replaced by the
//   next write.
// - On every failure the temporary file is removed and the target is untouched.

#include "platform/files/FileLock.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace ravlin::platform {

class AtomicFile {
public:
    struct Options {
        // Mode of the written file; by default the replaced file's, or 0666 less the umask.
        std::optional<mode_t> mode;
        // The caller already holds the target's lock (a read-modify-write).
        bool lockHeld = false;
    };

    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open(const std::string& path) { return open(path, Options{}); }
    bool open(const std::string& path, const Options& options);
    bool write(const void* data, std::size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    // Flushes, gives the mode and owner, renames over the target.
    bool commit();
    // Drops the temporary file (also done by the destructor when not committed).
    void abandon();

    // "<path>: what went wrong: system reason" after a failure.
    const std::string& error() const { return error_; }

    // The file a write to path replaces: path itself, or where its symbolic links lead.
    static std::string resolveTarget(const std::string& path);
    static std::string temporaryPathFor(const std::string& target);

private:
    bool fail(const std::string& what, int reason);

    std::string path_;
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    mode_t mode_ = 0;
    std::optional<std::pair<uid_t, gid_t>> owner_;
    FileLock lock_;
    std::string error_;
};

// Whole-file forms. False with the reason in *error; the target is then untouched.
bool writeFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr, const AtomicFile::Options& options = {});
// Copies from into to (a backup); the copy gets the mode of from. An empty file copies as empty.
bool copyFileAtomically(const std::string& from, const std::string& to,
                        std::string* error = nullptr);

}  // namespace ravlin::platform
