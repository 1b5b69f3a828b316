#pragma once
// What the collections and their items share with their control: the bound library, the handle
// record, the log and a way to raise the control's ErrorEvent. The control empties it when it
// goes, so items a host still holds fail quietly instead of touching a freed record.

#include "radio/linkcontrol/ControlLog.h"
#include "radio/linkcontrol/ControlStrings.h"
#include "radio/linkcontrol/LibraryBinding.h"

#include <functional>

namespace ravlin::linkcontrol {

struct LinkContext {
  const QdxFunctions* fns = nullptr;
  QDXPH* handle = nullptr;
  ControlLog log;
  std::function<void(ControlError)> raiseError;
  // Tells the host why there is no library, at the first call that needs it.
  std::function<void()> reportUnusable;

  bool usable() const { return fns && handle; }
  // For a host's call that needs the library.
  bool ready() const {
    if (usable()) return true;
    if (reportUnusable) reportUnusable();
    return false;
  }
  void error(ControlError e) const {
    if (raiseError) raiseError(e);
  }
};

}  // namespace ravlin::linkcontrol
