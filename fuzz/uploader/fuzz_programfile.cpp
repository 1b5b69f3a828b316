// Program files from outside, read as the uploader sends them: the lines must be exactly the
// text-mode form of the bytes (CR LF as LF, nothing from 0x1A on) up to a line over the length
// limit, every line but the last ends in LF, the counts agree with the lines, and a rewind reads
// the same again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramFile.h"

namespace {

std::string textMode(const uint8_t* data, size_t size)
{
    std::string out;
    for (size_t i = 0; i < size && data[i] != 0x1A; ++i) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
            continue;
        out.push_back(static_cast<char>(data[i]));
    }
    return out;
}

std::vector<std::string> readAll(ProgramFile& f)
{
    std::vector<std::string> lines;
    std::string line;
    while (f.nextLine(line))
        lines.push_back(line);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<uint8_t> copy(data, data + size);
    std::FILE* stream = ::fmemopen(copy.data(), copy.size(), "rb");
    if (!stream)
        return 0;
    ProgramFile file;
    file.attach(stream);
    // A count that stops early leaves the file where it stopped; the reader starts over.
    const ProgramFile::Count count = file.count();
    const bool countWhole = file.status() == ProgramFile::Status::Ok;
    if (!countWhole && (file.status() != ProgramFile::Status::LineTooLong || !file.rewind()))
        std::abort();
    const std::vector<std::string> lines = readAll(file);
    std::string joined;
    uint64_t bytes = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            std::abort();
        const size_t lf = lines[i].find('\n');
        if (lf != std::string::npos && lf != lines[i].size() - 1)
            std::abort();
        if (lf == std::string::npos && i + 1 != lines.size())
            std::abort();
        joined += lines[i];
        bytes += lines[i].size();
    }
    // A line longer than the limit ends the reading: what came before it is read, and the
    // status says why it stopped.
    const std::string text = textMode(data, size);
    std::string expected;
    bool tooLong = false;
    for (size_t at = 0; at < text.size();) {
        const size_t lf = text.find('\n', at);
        const size_t end = lf == std::string::npos ? text.size() : lf + 1;
        if (end - at > ProgramFile::kMaxLineBytes) {
            tooLong = true;
            break;
        }
        expected += text.substr(at, end - at);
        at = end;
    }
    if (joined != expected || tooLong != (file.status() == ProgramFile::Status::LineTooLong) || tooLong == countWhole)
        std::abort();
    if (!tooLong && (file.status() != ProgramFile::Status::Ok || count.lines != lines.size() || count.bytes != bytes))
        std::abort();
    if (!file.rewind() || readAll(file) != lines)
        std::abort();
    return 0;
}
