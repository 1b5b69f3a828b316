// The designer's language-file reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "TexteLangue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TexteLangue t;
    t.LitTextes(std::string_view(reinterpret_cast<const char*>(data), size));
    size_t total = 0;
    for (int n = -1; n <= TexteLangue::kNombre; ++n)
        total += t(n).size();
    if (total > size)
        __builtin_trap();  // texts can only come from the input
    return 0;
}
