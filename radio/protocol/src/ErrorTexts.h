#pragma once

#include <cstdint>

namespace qdx {

// Text reported with a library error code; null for codes without a fixed text
// (the server errors 3000 + n carry the station's own text).
const char* errorText(int32_t code);

}  // namespace qdx
