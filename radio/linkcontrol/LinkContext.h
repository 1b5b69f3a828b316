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

  bool usable() const { return fns && handle; }
  void error(ControlError e) const {
    if (raiseError) raiseError(e);
  }
};

}  // namespace ravlin::linkcontrol
