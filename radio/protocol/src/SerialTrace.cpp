/*
 * Writes a timestamped hex line for each frame sent and for each run of bytes read into numbered
 * trace files, moving to a new file every linesPerFile_ lines. start() must run first; before it,
 * and after stop(), every write call does nothing. Read bytes are gathered between beginRead() and
 * endRead() and go out as one line.
 */
#include "SerialTrace.h"

#include "platform/files/RegularFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace qdx {

// Without a folder, the name is relative to the working directory.
std::string SerialTrace::path(int index) const {
    char name[32];
    std::snprintf(name, sizeof name, "QDXP_SERIAL%d.TXT", index);
    return folder_.empty() ? std::string(name) : folder_ + "/" + name;
}

void SerialTrace::createEmpty(const std::string& file) {
    std::string reason;
    result(ravlin::platform::emptyFile(file, &reason), reason);
}

// Only the first failure after a success is printed. A success clears error_, so the next failure
// is printed again.
void SerialTrace::result(bool written, const std::string& reason) {
    if (written) {
        error_.clear();
        return;
    }
    if (error_.empty()) std::fprintf(stderr, "Serial trace: %s; its lines are lost\n", reason.c_str());
    error_ = reason;
}

void SerialTrace::start(const std::string& folder) {
    folder_ = folder;
    index_ = 0;
    lines_ = 0;
    reading_ = false;
    currentName_ = path(0);
    createEmpty(currentName_);
    on_ = true;
}

void SerialTrace::emitLine(const char* tag, const std::string& hex) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // Milliseconds within the current second, printed space-padded to three digits; for example, 7
    // ms prints as two spaces and a 7.
    const unsigned ms = static_cast<unsigned>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d %3u, ", local.tm_hour, local.tm_min, local.tm_sec, ms);
    std::string reason;
    result(ravlin::platform::appendToFile(currentName_, stamp + std::string(tag) + hex + "\r\n", &reason), reason);
    // Rotation: index 0 moves to 1 and so on up to 20. After file 20 is named, index_ is reset to
    // 0, so the next rotation goes to file 1 and file 0 is used only once per start(). Each new
    // file is emptied before its first line.
    if (++lines_ >= linesPerFile_) {
        ++index_;
        currentName_ = path(index_);
        if (index_ == 20) index_ = 0;
        createEmpty(currentName_);
        lines_ = 0;
    }
}

void SerialTrace::writeFrame(const uint8_t* bytes, std::size_t n) {
    if (!on_) return;
    std::string hex;
    hex.reserve(n * 3);
    char b[4];
    for (std::size_t i = 0; i < n; ++i) {
        // Each byte takes three characters, a space and two hex digits, which together with the
        // terminator fill b exactly.
        std::snprintf(b, sizeof b, " %02x", bytes[i]);
        hex += b;
    }
    emitLine("WRITE-->", hex);
}

void SerialTrace::beginRead() {
    if (!on_) return;
    reading_ = true;
    readHex_.clear();
}

void SerialTrace::readByte(uint8_t v) {
    if (!on_ || !reading_) return;
    char b[4];
    std::snprintf(b, sizeof b, " %02x", v);
    readHex_ += b;
}

void SerialTrace::endRead() {
    if (!on_ || !reading_) return;
    reading_ = false;
    emitLine("READ--->", readHex_);
}

}  // namespace qdx
