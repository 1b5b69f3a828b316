// Profile text from outside (.kvt files, Setup.ini, settings): parsing, lookups and a write must
// never crash, and a written value must read back.
#include "platform/profile/ProfileFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using ravlin::platform::ProfileFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ProfileFile f;
    f.parse(text);
    for (const std::string& section : f.sectionNames()) {
        for (const std::string& key : f.keyNames(section)) {
            (void)f.getString(section, key);
            (void)f.getInt(section, key, -1);
        }
    }
    // Writing out and reading back gives the same lines.
    const std::string once = f.text();
    ProfileFile again;
    again.parse(once);
    if (again.text() != once) std::abort();

    const auto sections = f.sectionNames();
    const std::string section = sections.empty() ? std::string("General") : sections.front();
    if (ProfileFile::validSectionName(section)) {
        if (!f.setString(section, "FuzzKey", "value 1")) std::abort();
        if (f.getString(section, "fuzzkey") != "value 1") std::abort();
        ProfileFile reread;
        reread.parse(f.text());
        if (reread.getString(section, "FUZZKEY") != "value 1") std::abort();
    }
    return 0;
}
