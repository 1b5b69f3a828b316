#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qdx {

// Rotating trace files QDXP_SERIAL<n>.TXT: a WRITE line per frame sent and a
// READ line per exchange, 10000 lines a file, file 0 first, then 1 to 20 in turn.
class SerialTrace {
public:
    static constexpr int kLinesPerFile = 10000;

    explicit SerialTrace(int linesPerFile = kLinesPerFile) : linesPerFile_(linesPerFile) {}

    void start(const std::string& folder);
    void stop() { on_ = false; }
    bool on() const { return on_; }
    const std::string& currentFile() const { return currentName_; }

    void writeFrame(const uint8_t* bytes, std::size_t n);
    void beginRead();
    void readByte(uint8_t b);
    void endRead();

private:
    std::string path(int index) const;
    void emitLine(const char* tag, const std::string& hex);
    void createEmpty(const std::string& file);

    int linesPerFile_;
    bool on_ = false;
    bool reading_ = false;
    std::string folder_;
    int index_ = 0;
    int lines_ = 0;
    std::string currentName_;
    std::string readHex_;
};

}  // namespace qdx
