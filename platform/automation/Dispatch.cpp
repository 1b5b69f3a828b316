/*
 * Holds an object's properties in registration order and answers get and put by dispatch number or
 * by name. Names are turned into numbers first by a case-insensitive linear search.
 */
#include "platform/automation/Dispatch.h"

#include <strings.h>

namespace ravlin::platform {

void Dispatch::addProperty(std::string name, int dispId, Getter get, Setter set) {
  properties_.push_back({std::move(name), dispId, std::move(get), std::move(set)});
}

// The first match wins, so a name added twice resolves to the earlier entry; an unknown name gives
// -1, which the name overloads pass on to find.
int Dispatch::idOfName(const std::string& name) const {
  for (const auto& p : properties_)
    if (::strcasecmp(p.name.c_str(), name.c_str()) == 0) return p.dispId;
  return -1;
}

const Dispatch::Property* Dispatch::find(int dispId) const {
  for (const auto& p : properties_)
    if (p.dispId == dispId) return &p;
  return nullptr;
}

HResult Dispatch::get(int dispId, Variant& out) const {
  const Property* p = find(dispId);
  if (!p || !p->get) return HResult::Fail;
  out = p->get();
  return HResult::Ok;
}

HResult Dispatch::put(int dispId, const Variant& value) const {
  const Property* p = find(dispId);
  if (!p || !p->set) return HResult::Fail;
  // The setter's own result is returned, so a setter may refuse a value.
  return p->set(value);
}

HResult Dispatch::get(const std::string& name, Variant& out) const { return get(idOfName(name), out); }
HResult Dispatch::put(const std::string& name, const Variant& value) const { return put(idOfName(name), value); }

}  // namespace ravlin::platform
