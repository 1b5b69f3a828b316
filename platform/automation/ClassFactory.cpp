/*
 * Keeps the process-wide table from ProgID to maker. Registration stores each entry under the
 * given name and under its version-independent form, so create can find it by either name and
 * calls the stored function.
 */
#include "platform/automation/ClassFactory.h"

#include <cctype>

namespace ravlin::platform {

ClassFactory& ClassFactory::instance() {
  static ClassFactory table;
  return table;
}

// Strips a final all-digit segment: "A.B.1" gives "A.B", while "A.B", "A.B." and "A.B.x1" come
// back unchanged.
std::string ClassFactory::versionIndependent(const std::string& progId) {
  const auto dot = progId.rfind('.');
  if (dot == std::string::npos || dot + 1 == progId.size()) return progId;
  for (std::size_t i = dot + 1; i < progId.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(progId[i]))) return progId;
  return progId.substr(0, dot);
}

void ClassFactory::registerClass(const std::string& progId, const std::string& description, Make make) {
  Entry e{progId, description, std::move(make)};
  // The copy goes under the short name first so the original can be moved into the full-name slot;
  // for an unversioned name both writes hit one key.
  entries_[versionIndependent(progId)] = e;
  entries_[progId] = std::move(e);
}

void ClassFactory::unregisterClass(const std::string& progId) {
  entries_.erase(progId);
  entries_.erase(versionIndependent(progId));
}

const ClassFactory::Entry* ClassFactory::find(const std::string& progId) const {
  auto it = entries_.find(progId);
  return it == entries_.end() ? nullptr : &it->second;
}

std::shared_ptr<void> ClassFactory::create(const std::string& progId) const {
  const Entry* e = find(progId);
  return e && e->make ? e->make() : nullptr;
}

std::vector<std::string> ClassFactory::names() const {
  std::vector<std::string> out;
  for (const auto& [name, e] : entries_) out.push_back(name);
  return out;
}

}  // namespace ravlin::platform
