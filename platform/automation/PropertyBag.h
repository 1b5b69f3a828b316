#pragma once
// A property bag: named variants that a control saves itself to (runtime controls persist
// through one). Names are matched without regard to case, as automation does.

#include "platform/automation/Variant.h"

#include <map>
#include <optional>
#include <string>

namespace ravlin::platform {

class PropertyBag {
 public:
  void write(const std::string& name, Variant value);
  // nullopt when the bag holds no such property.
  std::optional<Variant> read(const std::string& name) const;
  std::size_t size() const { return values_.size(); }

 private:
  static std::string key(const std::string& name);
  std::map<std::string, Variant> values_;
};

}  // namespace ravlin::platform
