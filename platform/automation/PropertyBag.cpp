/*
 * Stores variants in a map keyed by the lowercased name, so writing "Freq" then reading "FREQ"
 * finds the value, and a second write under any casing replaces the first.
 */
#include "platform/automation/PropertyBag.h"

#include <cctype>

namespace ravlin::platform {

std::string PropertyBag::key(const std::string& name) {
  std::string k = name;
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

void PropertyBag::write(const std::string& name, Variant value) { values_[key(name)] = std::move(value); }

std::optional<Variant> PropertyBag::read(const std::string& name) const {
  auto it = values_.find(key(name));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace ravlin::platform
