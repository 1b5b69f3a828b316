#pragma once
// An ID handed to a collection: a 16- or 32-bit integer taken as 16-bit; empty is no ID at all
// (nullopt); any other type counts as -1, which no range accepts and no item has.

#include "platform/automation/Variant.h"

#include <cstdint>
#include <optional>

namespace ravlin::linkcontrol {

inline std::optional<std::int16_t> idArgument(const platform::Variant& v) {
  if (v.isEmpty()) return std::nullopt;
  if (auto p = v.asI2()) return *p;
  if (auto p = v.asI4()) return static_cast<std::int16_t>(*p);
  return std::int16_t{-1};
}

}  // namespace ravlin::linkcontrol
