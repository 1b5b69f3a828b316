// A persistence stream read variant by variant: every read either gives a variant that writes
// back to the same bytes, or fails without moving on.
#include "platform/automation/PersistStream.h"

#include <cstdlib>

using ravlin::platform::PersistStream;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PersistStream in(std::vector<uint8_t>(data, data + size));
  if (!in.readU32()) return 0;
  for (;;) {
    const std::size_t at = in.position();
    auto v = in.readVariant();
    if (!v) {
      if (in.position() != at) std::abort();
      return 0;
    }
    PersistStream out;
    if (!out.writeVariant(*v)) std::abort();
    PersistStream back(out.bytes());
    if (back.readVariant() != v) std::abort();
  }
}
