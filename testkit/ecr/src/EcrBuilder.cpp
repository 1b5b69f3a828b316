/*
 * Writes screen records field by field in little-endian order through a small Writer and picks the
 * layout by version. Versions 5 to 9 share one shape, with fields added as the version rises.
 * Version 10 has wider lines, 25 lines and fields, and a key block with reserved slots.
 * buildRecord() checks each record against recordLength(), so a layout that does not add up throws
 * instead of producing a bad file. buildFile() stamps one header on every record, sampleScreen()
 * fills records with varied values, and putI16/putI32 patch bytes of a built file.
 */
#include "testkit/ecr/EcrBuilder.h"

#include <fstream>
#include <stdexcept>

namespace ravlin::testkit::ecr {
namespace {

class Writer {
public:
    // Low byte first, so -2 becomes the bytes 0xFE 0xFF.
    void i16(std::int16_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        out_ += static_cast<char>(u & 0xFF);
        out_ += static_cast<char>(u >> 8);
    }
    void i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int s = 0; s < 32; s += 8) out_ += static_cast<char>((u >> s) & 0xFF);
    }
    // Cuts to width, then pads with blanks, so the field is always exactly width bytes: "AB" at
    // width 4 gives "AB  ".
    void text(const std::string& t, std::size_t width) {
        std::string f = t.substr(0, width);
        f.resize(width, ' ');
        out_ += f;
    }
    void header(const ScreenRecord& s) {
        out_ += s.marker;
        i16(s.version);
        i16(s.count);
    }
    std::size_t size() const { return out_.size(); }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Fields every input sub-record starts with, in field order.
void inputHead(Writer& w, const InputRecord& in) {
    w.i16(in.scanner);
    w.i32(in.keyboard);
    for (auto b : in.barCodes) w.i32(b);
    w.i16(in.x);
    w.i16(in.y);
    w.i16(in.minimum);
    w.i16(in.maximum);
    w.i16(in.secret);
    w.i16(in.massStandard);
}

// Input sub-records EnrSaisie5 (versions 5, 6), EnrSaisie7 (7, 8), EnrSaisie9 (9), in field order.
void inputOld(Writer& w, const InputRecord& in, int version) {
    inputHead(w, in);
    if (version == 9) {
        w.i16(in.shift);
        w.i16(in.point);
    }
    w.i16(in.massFast);
    if (version >= 7) w.i32(in.nextScreen);
    w.text(in.defaultText, 32);
}

// Same head as the older layouts, then shift, point, text type, font, one fill byte, massFast,
// nextScreen and the 32-byte default text, 89 bytes in all.
void input10(Writer& w, const InputRecord& in) {
    inputHead(w, in);
    w.i16(in.shift);
    w.i16(in.point);
    w.i16(in.textType);
    w.i16(in.font);
    w.text(std::string(1, in.fillChar), 1);
    w.i16(in.massFast);
    w.i32(in.nextScreen);
    w.text(in.defaultText, 32);
}

void line(Writer& w, const LineRecord& l, std::size_t width) {
    w.i16(l.x);
    w.i16(l.y);
    w.i16(l.reserved);
    w.i32(l.textType);
    w.i32(l.font);
    w.text(l.text, width);
}

void field(Writer& w, const FieldRecord& f) {
    w.i16(f.x);
    w.i16(f.y);
    w.i16(f.length);
}

// Version 10 key block: digits (slots 0-9), 3 reserved, F1-F9 (13-21), 3 reserved, 6 others.
void keys10(Writer& w, const std::array<std::int16_t, 25>& keys, const std::array<std::int16_t, 6>& reserved) {
    // Flags and targets both take the same six reserved values.
    for (int k = 0; k < 10; ++k) w.i16(keys[static_cast<std::size_t>(k)]);
    for (int r = 0; r < 3; ++r) w.i16(reserved[static_cast<std::size_t>(r)]);
    for (int k = 10; k < 19; ++k) w.i16(keys[static_cast<std::size_t>(k)]);
    for (int r = 3; r < 6; ++r) w.i16(reserved[static_cast<std::size_t>(r)]);
    for (int k = 19; k < 25; ++k) w.i16(keys[static_cast<std::size_t>(k)]);
}

}  // namespace

// Version 5 adds up as header 5, clear and beep 6, input 76, 8 lines of 30, 8 fields of 6, 25
// flags and 25 targets of 2, and 2 chart values of 4, giving 483. Each later version adds its
// extra fields: 4 for reserved11 (6), 4 for nextScreen (7), 16 for four more chart values (8), and
// 4 for shift and point (9).
std::size_t recordLength(int version) {
    switch (version) {
        case 5: return 483;
        case 6: return 487;
        case 7: return 491;
        case 8: return 507;
        case 9: return 511;
        case 10: return 2760;
        default: return 0;
    }
}

int chartValuesPerScreen(int version) { return version >= 8 ? 6 : 2; }

std::string buildRecord(const ScreenRecord& s, int version) {
    // Unknown versions are refused before anything is written.
    if (recordLength(version) == 0) throw std::invalid_argument("no record layout for this version");
    Writer w;
    w.header(s);
    w.i16(s.clear);
    w.i32(s.beep);
    // Version 10 adds up as 23 bytes of header and screen settings, 89 of input, 25 lines of 94,
    // 25 fields of 6, two key blocks of 62 and 6 chart values, giving 2760.
    if (version == 10) {
        w.i32(s.reserved11);
        w.i16(s.model);
        w.i16(s.font);
        w.i16(s.lines);
        w.i16(s.columns);
        input10(w, s.input);
        for (const auto& l : s.displayLines) line(w, l, 80);
        for (const auto& f : s.fields) field(w, f);
        keys10(w, s.keyFlags, s.reservedSlots);
        keys10(w, s.keyTargets, s.reservedSlots);
        for (auto v : s.chart) w.i32(v);
    } else {
        if (version >= 6) w.i32(s.reserved11);
        inputOld(w, s.input, version);
        // Older layouts hold only the first 8 lines and fields, with 16-character text; the rest
        // of each array is ignored.
        for (int k = 0; k < 8; ++k) line(w, s.displayLines[static_cast<std::size_t>(k)], 16);
        for (int k = 0; k < 8; ++k) field(w, s.fields[static_cast<std::size_t>(k)]);
        for (auto v : s.keyFlags) w.i16(v);
        for (auto v : s.keyTargets) w.i16(v);
        for (int v = 0; v < chartValuesPerScreen(version); ++v) w.i32(s.chart[static_cast<std::size_t>(v)]);
    }
    if (w.size() != recordLength(version)) throw std::logic_error("record layout does not add up");
    return w.take();
}

std::string buildFile(std::vector<ScreenRecord> screens, int version, char marker, std::optional<int> count) {
    // count is cast to 16 bits, the size the header stores.
    const auto n = static_cast<std::int16_t>(count.value_or(static_cast<int>(screens.size())));
    std::string out;
    out.reserve(screens.size() * recordLength(version));
    // The screens are a copy, so the caller's records keep their own headers. An empty list gives
    // an empty string, even for a version with no layout.
    for (auto& s : screens) {
        s.marker = marker;
        s.version = static_cast<std::int16_t>(version);
        s.count = n;
        out += buildRecord(s, version);
    }
    return out;
}

ScreenRecord sampleScreen(int index, int version) {
    const auto i = static_cast<std::int16_t>(index);
    ScreenRecord s;
    s.clear = static_cast<std::int16_t>(index % 2);
    s.beep = 100000 + index;
    s.model = static_cast<std::int16_t>(1 + index % 8);
    s.font = static_cast<std::int16_t>(index % 3);
    s.lines = static_cast<std::int16_t>(index % 2 ? 8 : 20);
    s.columns = static_cast<std::int16_t>(16 + index % 9);
    InputRecord& in = s.input;
    in.scanner = static_cast<std::int16_t>(index % 2);
    in.keyboard = 70000 + index;
    in.barCodes = {index % 32, 32, 33 + index % 100, 200, 255, 31};
    in.x = static_cast<std::int16_t>(-1 - index % 3);
    in.y = static_cast<std::int16_t>(index % 20);
    in.minimum = static_cast<std::int16_t>(1 + index % 5);
    in.maximum = static_cast<std::int16_t>(10 + index % 7);
    in.secret = static_cast<std::int16_t>(index % 2);
    in.massStandard = static_cast<std::int16_t>(10 + index % 14);
    in.shift = 1;
    in.point = static_cast<std::int16_t>(index % 2);
    in.textType = static_cast<std::int16_t>(-(index % 3));
    in.font = static_cast<std::int16_t>(index % 4);
    in.fillChar = index % 2 ? '@' : ' ';
    in.massFast = static_cast<std::int16_t>(index % 2);
    in.nextScreen = 1 + index % 100;
    in.defaultText = "DEF " + std::to_string(index) + " \xE9t\xE9  ";
    const std::size_t width = version == 10 ? 80 : 16;
    for (int k = 0; k < 25; ++k) {
        LineRecord& l = s.displayLines[static_cast<std::size_t>(k)];
        l.x = static_cast<std::int16_t>(k % 4);
        l.y = static_cast<std::int16_t>(k + index % 2);
        l.textType = -1 + (k + index) % 3;
        l.font = (k * 7 + index) % 5;
        l.text = "  L" + std::to_string(k + 1) + " S" + std::to_string(index) + " \xC0";
        // Entry 2 is longer than the width, to exercise cutting; entry 3 is left empty, to
        // exercise padding.
        if (k == 2) l.text = std::string(width + 4, 'W');  // longer than the field: cut
        if (k == 3) l.text.clear();
        FieldRecord& f = s.fields[static_cast<std::size_t>(k)];
        f.x = static_cast<std::int16_t>(5 + k % 7);
        f.y = static_cast<std::int16_t>(30 + k);
        f.length = static_cast<std::int16_t>(k + index % 4);
    }
    for (int k = 0; k < 25; ++k) {
        s.keyFlags[static_cast<std::size_t>(k)] = static_cast<std::int16_t>((k + index) % 2);
        s.keyTargets[static_cast<std::size_t>(k)] = static_cast<std::int16_t>((k * 13 + index) % 101);
    }
    s.chart = {10 * i, -20 * i, 50 + index % 3, 51, 25, 20};
    return s;
}

// at() throws std::out_of_range when the value would not fit inside bytes.
void putI16(std::string& bytes, std::size_t offset, std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    bytes.at(offset) = static_cast<char>(u & 0xFF);
    bytes.at(offset + 1) = static_cast<char>(u >> 8);
}

void putI32(std::string& bytes, std::size_t offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (std::size_t b = 0; b < 4; ++b) bytes.at(offset + b) = static_cast<char>((u >> (8 * b)) & 0xFF);
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failed open and a failed write both end here.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace ravlin::testkit::ecr
