#include "ProgramFile.h"

namespace {
constexpr int kEndOfFileMark = 0x1A;
}

ProgramFile::~ProgramFile() { close(); }

bool ProgramFile::open(const std::filesystem::path& path)
{
    close();
    std::FILE* f = std::fopen(path.c_str(), "rbe");
    if (!f)
        return false;
    attach(f);
    return true;
}

void ProgramFile::attach(std::FILE* stream)
{
    close();
    file_ = stream;
    ended_ = false;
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
    if (c == kEndOfFileMark || c == EOF) {
        ended_ = true;
        return EOF;
    }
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
    int c;
    while ((c = nextChar()) != EOF) {
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            return true;
    }
    return !line.empty();
}

bool ProgramFile::rewind()
{
    if (!file_)
        return false;
    ended_ = false;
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
    rewind();
    return n;
}
