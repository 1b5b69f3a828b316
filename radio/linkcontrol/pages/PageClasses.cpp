/*
 * Adds the two property pages to the process-wide class factory under their prog IDs, and removes
 * them again by the same IDs.
 */
#include "radio/linkcontrol/pages/PageClasses.h"

#include "platform/automation/ClassFactory.h"
#include "radio/linkcontrol/pages/CollProp.h"
#include "radio/linkcontrol/pages/GenProp.h"

namespace ravlin::linkcontrol::pages {

void registerPageClasses() {
  auto& table = platform::ClassFactory::instance();
  // Each creation makes a new parentless page, owned through the returned shared pointer.
  table.registerClass(kGenPropClass.progId, kGenPropClass.description, [] { return std::make_shared<GenProp>(); });
  table.registerClass(kCollPropClass.progId, kCollPropClass.description, [] { return std::make_shared<CollProp>(); });
}

void unregisterPageClasses() {
  auto& table = platform::ClassFactory::instance();
  table.unregisterClass(kGenPropClass.progId);
  table.unregisterClass(kCollPropClass.progId);
}

}  // namespace ravlin::linkcontrol::pages
