/*
 * Parses Intel HEX records: readHexRecord pulls the text of the next record from a file, and
 * HexParser::parse turns that text into a HexRecord. parse checks the length and checksum, and it
 * keeps the address base that extended-address records set for the data records that follow. That
 * base is state carried from one parse call to the next, so records have to go through one parser
 * in file order, and resetBase starts a new file from base 0.
 */
#include "HexFile.h"

#include <cctype>

namespace qdx {

namespace {

int nibble(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// A pair that runs past the end of the text reads as 0 in each missing place, so a short string
// never indexes out of range.
int hexByte(const std::string& s, std::size_t at) {
    const int hi = at < s.size() ? nibble(s[at]) : 0;
    const int lo = at + 1 < s.size() ? nibble(s[at + 1]) : 0;
    return hi * 16 + lo;
}

}  // namespace

HexRecord HexParser::parse(const std::string& s) {
    HexRecord rec;
    if (s.empty() || s[0] != ':') return rec;
    // The text must hold count, address, type, data and checksum.
    const int count = hexByte(s, 1);
    // The text needs ':' plus two digits for each of count, the two address bytes, type, the count
    // data bytes and the checksum. With count 2 that is 1 + 2 * (5 + 2) = 15 characters.
    if (s.size() < static_cast<std::size_t>(1 + 2 * (5 + count))) return rec;
    const int hi = hexByte(s, 3), lo = hexByte(s, 5);
    const int type = hexByte(s, 7);
    // The sum covers every byte of the record. Adding the checksum must bring its low 8 bits to 0.
    unsigned sum = static_cast<unsigned>(count + hi + lo + type);
    rec.data.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int b = hexByte(s, 9 + 2 * static_cast<std::size_t>(i));
        rec.data[static_cast<std::size_t>(i)] = static_cast<uint8_t>(b);
        sum += static_cast<unsigned>(b);
    }
    sum += static_cast<unsigned>(hexByte(s, 9 + 2 * static_cast<std::size_t>(count)));
    rec.count = count;
    rec.type = type;
    rec.address = static_cast<uint16_t>(hi << 8 | lo);
    // A bad checksum still returns count, type, address and data, with valid left false.
    if ((sum & 0xFF) != 0) return rec;
    switch (type) {
    case 0:
        rec.absoluteAddress = base_ + rec.address;
        rec.valid = true;
        break;
    case 1:
        // An end-of-file record is valid only with no data and address 0.
        rec.valid = count == 0 && rec.address == 0;
        break;
    case 2:
    case 3:
    case 4:
    case 5: {
        // Extended records must have address 0. Their data bytes are read big-endian into e.
        if (rec.address != 0) return rec;
        uint32_t e = 0;
        for (uint8_t b : rec.data) e = (e << 8) | b;
        // Types 3 and 5 give a start address for execution, not a load address.
        if (type == 2) base_ = e * 16;
        else if (type == 4) base_ = e * 65536;
        rec.valid = true;
        break;
    }
    default:
        break;
    }
    return rec;
}

// Skipped characters are counted, and cancel is polled once every 65536 of them, so the atomic is
// rarely read. The character that ends a record is consumed and lost to the next call.
HexRead readHexRecord(std::FILE* f, std::string& text, const std::atomic<bool>* cancel) {
    constexpr long kCancelCheck = 1 << 16;
    text.clear();
    int c;
    long scanned = 0;
    while ((c = std::fgetc(f)) != EOF && c != ':') {
        if (cancel && ++scanned % kCancelCheck == 0 && cancel->load()) return HexRead::Cancelled;
    }
    if (c == EOF) return HexRead::EndOfFile;
    text.push_back(':');
    while ((c = std::fgetc(f)) != EOF && std::isxdigit(c)) {
        // The limit is checked before adding a digit, so text never grows past kMaxHexRecordText
        // (521) characters.
        if (text.size() == kMaxHexRecordText) return HexRead::TooLong;
        text.push_back(static_cast<char>(c));
    }
    return HexRead::Record;
}

}  // namespace qdx
