#pragma once
// Late binding: an object's properties reached by name or by number, as automation callers and
// persistence reach them. An object fills its table once with a getter and a setter per property.

#include "platform/automation/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace ravlin::platform {

class Dispatch {
 public:
  using Getter = std::function<Variant()>;
  using Setter = std::function<HResult(const Variant&)>;

  void addProperty(std::string name, int dispId, Getter get, Setter set = {});

  // Fail for an unknown property or one without that accessor.
  HResult get(const std::string& name, Variant& out) const;
  HResult get(int dispId, Variant& out) const;
  HResult put(const std::string& name, const Variant& value) const;
  HResult put(int dispId, const Variant& value) const;
  // The number of a name (case-insensitive), or nullopt-like -1 when unknown.
  int idOfName(const std::string& name) const;

 private:
  struct Property {
    std::string name;
    int dispId;
    Getter get;
    Setter set;
  };
  const Property* find(int dispId) const;
  std::vector<Property> properties_;
};

}  // namespace ravlin::platform
