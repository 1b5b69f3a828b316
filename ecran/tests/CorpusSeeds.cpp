// Writes the seed files of the screen-file fuzz target when RAVLIN_WRITE_CORPUS names a folder:
//   RAVLIN_WRITE_CORPUS=fuzz/ecran/corpus_lirefichier build/dev/bin/ecran_tests --gtest_filter='CorpusSeeds.*'
#include <gtest/gtest.h>

#include <cstdlib>

#include "testkit/ecr/EcrBuilder.h"

namespace kit = ravlin::testkit::ecr;

TEST(CorpusSeeds, Write) {
    const char* dir = std::getenv("RAVLIN_WRITE_CORPUS");
    // Does nothing unless the variable names a non-empty folder, so normal test runs skip it.
    if (dir == nullptr || *dir == '\0') GTEST_SKIP() << "RAVLIN_WRITE_CORPUS not set";
    auto samples = [](int count, int version) {
        std::vector<kit::ScreenRecord> v;
        for (int i = 1; i <= count; ++i) v.push_back(kit::sampleScreen(i, version));
        return v;
    };
    auto put = [dir](const std::string& name, const std::string& bytes) {
        kit::writeBytes(std::string(dir) + "/" + name, bytes);
    };
    put("v10_two", kit::buildFile(samples(2, 10), 10));
    // Same content, with '@' as the record marker.
    put("v10_at_marker", kit::buildFile(samples(1, 10), 10, '@'));
    for (int v = 5; v <= 9; ++v) put(std::string("v").append(std::to_string(v)).append("_two"), kit::buildFile(samples(2, v), v));
    // Keeps only the first five bytes of a version 6 file, the marker, version and count, then
    // sets the version's low byte to 4.
    std::string v4 = kit::buildFile(samples(1, 6), 6).substr(0, 5);
    v4[1] = 4;
    put("v4", v4);
    put("v10_count0", kit::buildFile(samples(1, 10), 10, '#', 0));
    // The header claims 12 screens while only 2 records follow.
    put("v9_count_too_big", kit::buildFile(samples(2, 9), 9, '#', 12));
    std::string cut = kit::buildFile(samples(2, 10), 10);
    cut.resize(cut.size() - 100);
    put("v10_truncated", cut);
    std::string code = kit::buildFile(samples(2, 9), 9);
    // Version 9 records are 511 bytes, so this writes 300 into the second record, a value too
    // large for a byte-sized bar-code slot.
    kit::putI32(code, 511 + 15 + 6, 300);
    put("v9_barcode_300", code);
    std::string type = kit::buildFile(samples(1, 10), 10);
    kit::putI32(type, 112 + 6, 70000);
    put("v10_texttype_70000", type);
    std::string keys = kit::buildFile(samples(1, 8), 8);
    kit::putI16(keys, 383, 900);  // a key flag no frame can carry
    put("v8_key_flag_900", keys);
    std::string foreign = kit::buildFile(samples(1, 7), 7);
    foreign[0] = '$';
    put("foreign", foreign);
    // The version field becomes 11, above any version written here.
    put("v11", kit::buildFile(samples(1, 10), 10).replace(1, 2, std::string("\x0B\x00", 2)));
    put("short_header", "#\x0A");
}
