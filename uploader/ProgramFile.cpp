/*
 * Reads a program file through a C stream one translated character at a time and builds lines of
 * at most kMaxLineBytes. status_ keeps the first failure and stops later reads until rewind() or
 * attach() resets it. count() reads the whole file and then rewinds, so the same stream can be
 * read again for sending.
 */
#include "ProgramFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/files/RegularFile.h"

namespace {
constexpr int kEndOfFileMark = 0x1A;
}

ProgramFile::~ProgramFile() { close(); }

bool ProgramFile::open(const std::filesystem::path& path, std::string* error)
{
    close();
    std::string reason;
    const int fd = ravlin::platform::openRegularFile(path.string(), &reason);
    if (fd >= 0) {
        if (std::FILE* f = ::fdopen(fd, "rb")) {
            attach(f);
            return true;
        }
        // When fdopen fails the descriptor is still open, so it is closed here and errno gives the
        // reason.
        reason = path.string() + ": " + std::strerror(errno);
        ::close(fd);
    }
    // The reason alone: callers show it after the file's name.
    const std::string prefix = path.string() + ": ";
    // A reason that starts with the path and ": ", as the one built above does, loses that prefix;
    // any other reason is passed on unchanged.
    if (error)
        *error = reason.compare(0, prefix.size(), prefix) == 0 ? reason.substr(prefix.size()) : reason;
    return false;
}

void ProgramFile::attach(std::FILE* stream)
{
    close();
    file_ = stream;
    ended_ = false;
    status_ = Status::Ok;
}

void ProgramFile::close()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

int ProgramFile::nextChar()
{
    if (ended_ || !file_)
        return EOF;
    int c = getc_unlocked(file_);
    // EOF with the error flag set is a failed read, not the end of the file; its errno is kept for
    // statusText().
    if (c == EOF && std::ferror(file_)) {
        readError_ = errno;
        status_ = Status::ReadError;
    }
    if (c == kEndOfFileMark || c == EOF) {
        ended_ = true;
        return EOF;
    }
    // CR followed by LF yields a single LF; a lone CR is kept and the byte after it is pushed
    // back. For example, 'A' '\r' '\n' reads as 'A' '\n'.
    if (c == '\r') {
        const int after = getc_unlocked(file_);
        if (after == '\n')
            return '\n';
        if (after != EOF)
            std::ungetc(after, file_);
    }
    return c;
}

bool ProgramFile::nextLine(std::string& line)
{
    line.clear();
    if (status_ != Status::Ok)
        return false;
    if (cancel_ && cancel_->load()) {
        status_ = Status::Cancelled;
        return false;
    }
    int c;
    while ((c = nextChar()) != EOF) {
        // The check comes before the byte is stored, so a line of exactly kMaxLineBytes bytes, LF
        // included, still passes; one more byte fails the read.
        if (line.size() == kMaxLineBytes) {
            status_ = Status::LineTooLong;
            ended_ = true;
            line.clear();
            return false;
        }
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            return true;
    }
    // A failure that ended the loop throws away the partial line, so callers never get part of a
    // line.
    if (status_ != Status::Ok) {
        line.clear();
        return false;
    }
    // At a clean end, a last line without LF still counts; an empty line means nothing was left.
    return !line.empty();
}

std::string ProgramFile::statusText() const
{
    switch (status_) {
    case Status::Ok:
        return {};
    case Status::LineTooLong:
        return "a line is longer than " + std::to_string(kMaxLineBytes) + " bytes";
    case Status::ReadError:
        return std::strerror(readError_);
    case Status::Cancelled:
        return "cancelled";
    }
    return {};
}

bool ProgramFile::rewind()
{
    if (!file_)
        return false;
    ended_ = false;
    status_ = Status::Ok;
    std::clearerr(file_);
    return std::fseek(file_, 0, SEEK_SET) == 0;
}

ProgramFile::Count ProgramFile::count()
{
    Count n;
    if (!rewind())
        return n;
    std::string line;
    while (nextLine(line)) {
        ++n.lines;
        n.bytes += line.size();
    }
    // After a failure the stream stays where it stopped and status() keeps the cause; only a whole
    // count rewinds.
    if (status_ != Status::Ok)
        return n;
    rewind();
    return n;
}
