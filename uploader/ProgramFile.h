#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// A program file read line by line as a text-mode stream: CR LF reads as LF and a byte 0x1A
// ends the file. Each line keeps its LF when it has one. Only a regular file is opened, without
// blocking; a line longer than kMaxLineBytes stops the reading, since a program's records are
// a few hundred bytes and anything longer is no program file.
class ProgramFile {
public:
    static constexpr std::size_t kMaxLineBytes = 4096;  // its LF included

    enum class Status {
        Ok,           // no failure so far (the end of the file is not one)
        LineTooLong,  // a line passed kMaxLineBytes
        ReadError,    // the system refused a read
        Cancelled,    // the cancel flag was set
    };

    struct Count {
        std::uint64_t lines = 0;
        std::uint64_t bytes = 0;  // a line end counts as one byte
    };

    ProgramFile() = default;
    ~ProgramFile();
    ProgramFile(const ProgramFile&) = delete;
    ProgramFile& operator=(const ProgramFile&) = delete;

    // False with the reason in *error ("is a folder, not a regular file", ...).
    bool open(const std::filesystem::path& path, std::string* error = nullptr);
    // Takes over an open stream (closed with this object).
    void attach(std::FILE* stream);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    // Reading stops with Cancelled once *cancel is set (checked at every line).
    void setCancel(const std::atomic<bool>* cancel) { cancel_ = cancel; }

    // The next line; false at the end of the file or on a failure, which status() then tells.
    bool nextLine(std::string& line);
    Status status() const { return status_; }
    // What status() means, in words; empty for Ok.
    std::string statusText() const;
    bool rewind();
    // Counts the lines from the start, then rewinds; status() tells whether the count is whole.
    Count count();

private:
    int nextChar();

    std::FILE* file_ = nullptr;
    bool ended_ = false;
    Status status_ = Status::Ok;
    int readError_ = 0;
    const std::atomic<bool>* cancel_ = nullptr;
};
