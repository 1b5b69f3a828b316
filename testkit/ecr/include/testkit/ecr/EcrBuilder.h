#pragma once
// Builds .ecr screen files byte by byte from the record layouts of versions 5 to 10, for tests,
// fuzz seeds and benchmarks. Knows nothing of the screen library.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ravlin::testkit::ecr {

struct LineRecord {
    std::int16_t x = 0, y = 0, reserved = 0;
    std::int32_t textType = 0, font = 0;
    std::string text;  // cut or padded with blanks to the version's width (16 or 80)
};

struct FieldRecord {
    std::int16_t x = 0, y = 0, length = 0;
};

struct InputRecord {
    std::int16_t scanner = 1;
    std::int32_t keyboard = 1;
    std::array<std::int32_t, 6> barCodes{32, 32, 32, 32, 32, 32};
    std::int16_t x = 0, y = 0, minimum = 0, maximum = 0, secret = 0, massStandard = 0;
    std::int16_t shift = 0, point = 0;         // version 9 and 10
    std::int16_t textType = 1, font = 0;       // version 10
    char fillChar = '_';                       // version 10
    std::int16_t massFast = 0;
    std::int32_t nextScreen = 0;               // versions 7 to 10
    std::string defaultText;                   // 32 characters
};

// One record. Keys are in key order 0..9, F1..F9, left, right, up, down, ESC, Enter.
struct ScreenRecord {
    char marker = '#';
    std::int16_t version = 10;     // header of this record
    std::int16_t count = 1;
    std::int16_t clear = 1;
    std::int32_t beep = 1;
    std::int32_t reserved11 = 0;   // versions 6 to 10
    std::int16_t model = 0, font = 0, lines = 0, columns = 0;  // version 10
    InputRecord input;
    std::array<LineRecord, 25> displayLines{};    // 8 written before version 10
    std::array<FieldRecord, 25> fields{};         // 8 written before version 10
    std::array<std::int16_t, 25> keyFlags{};
    std::array<std::int16_t, 25> keyTargets{};
    std::array<std::int16_t, 6> reservedSlots{};  // version 10: slots 10-12, 22-24 (flags and targets)
    std::array<std::int32_t, 6> chart{};          // X, Y, then the extents (versions 8 to 10)
};

std::size_t recordLength(int version);   // 483, 487, 491, 507, 511, 2760; 0 otherwise
int chartValuesPerScreen(int version);   // 2 before version 8, else 6

// One record of `version` (its header comes from the record's own fields).
std::string buildRecord(const ScreenRecord& rec, int version);

// A whole file: every record gets marker, version and count in its header.
// `count` defaults to the number of screens given.
std::string buildFile(std::vector<ScreenRecord> screens, int version, char marker = '#',
                      std::optional<int> count = std::nullopt);

// A screen with distinct, in-range values in every member that `version` stores.
ScreenRecord sampleScreen(int index, int version);

void putI16(std::string& bytes, std::size_t offset, std::int16_t value);
void putI32(std::string& bytes, std::size_t offset, std::int32_t value);

void writeBytes(const std::string& path, const std::string& bytes);

}  // namespace ravlin::testkit::ecr
