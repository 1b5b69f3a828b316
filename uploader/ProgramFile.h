#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// A program file read line by line as a text-mode stream: CR LF reads as LF and a byte 0x1A
// ends the file. Lines have any length; each keeps its LF when it has one.
class ProgramFile {
public:
    struct Count {
        std::uint64_t lines = 0;
        std::uint64_t bytes = 0;  // a line end counts as one byte
    };

    ProgramFile() = default;
    ~ProgramFile();
    ProgramFile(const ProgramFile&) = delete;
    ProgramFile& operator=(const ProgramFile&) = delete;

    bool open(const std::filesystem::path& path);
    // Takes over an open stream (closed with this object).
    void attach(std::FILE* stream);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // The next line; false at the end of the file.
    bool nextLine(std::string& line);
    bool rewind();
    // Counts the lines from the start, then rewinds.
    Count count();

private:
    int nextChar();

    std::FILE* file_ = nullptr;
    bool ended_ = false;
};
