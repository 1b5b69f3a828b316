#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qdx {

// Rotating trace files QDXP_SERIAL<n>.TXT: a WRITE line per frame sent and a
// READ line per exchange, 10000 lines a file, file 0 first, then 1 to 20 in turn. Only regular
// files are written, never through a symbolic link; a file that cannot be written loses its
// lines, and its reason goes once to the standard error stream and stays in error().
class SerialTrace {
public:
    static constexpr int kLinesPerFile = 10000;

    explicit SerialTrace(int linesPerFile = kLinesPerFile) : linesPerFile_(linesPerFile) {}

    void start(const std::string& folder);
    void stop() { on_ = false; }
    bool on() const { return on_; }
    const std::string& currentFile() const { return currentName_; }
    // Why the last write failed; empty once one succeeded.
    const std::string& error() const { return error_; }

    void writeFrame(const uint8_t* bytes, std::size_t n);
    void beginRead();
    void readByte(uint8_t b);
    void endRead();

private:
    std::string path(int index) const;
    void emitLine(const char* tag, const std::string& hex);
    void createEmpty(const std::string& file);
    void result(bool written, const std::string& reason);

    int linesPerFile_;
    bool on_ = false;
    bool reading_ = false;
    std::string folder_;
    int index_ = 0;
    int lines_ = 0;
    std::string currentName_;
    std::string readHex_;
    std::string error_;
};

}  // namespace qdx
