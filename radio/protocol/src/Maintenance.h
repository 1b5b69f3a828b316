#pragma once
// Maintenance exchanges outside polling: single poll, single data and program download.

#include "LibraryTypes.h"

namespace qdx {

class Library;

class Maintenance {
public:
    explicit Maintenance(Library& l) : lib(l) {}

    template <class F>
    int32_t withLine(F&& f, int32_t failure);
    int32_t singlePoll(QDXPH* h, uint8_t* buffer, uint16_t* length);
    int32_t singleData(QDXPH* h, const uint8_t* bytes, uint16_t length);
    // Opens a program file for reading: a regular file only, so a device or a pipe can
    // neither block the open nor feed the download without end.
    static FILE* openProgramFile(const char* fileName);
    int sendHexRecord(HexParser& parser, uint16_t target, FILE* f, bool countOnly, bool& end);
    int32_t download(QDXPH* h, const char* fileName, int32_t setState);

    Library& lib;
};

}  // namespace qdx
