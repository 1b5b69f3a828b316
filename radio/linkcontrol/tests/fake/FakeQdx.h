#pragma once
// Steering of the fake radio protocol library.
#include "qdxcli32.h"

#include <vector>

#define FAKEQDX_API __attribute__((visibility("default")))

struct FakeQdxState {
  int32_t lineOpenResult = 1;
  int lineOpens = 0;
  bool acceptComParam = true;
  bool acceptBuffer = true;
  int32_t sendConfigResult = 1;
  int32_t sendConfigAnswer = 0;  // nonzero: the send-configuration result the fake reports at once
  int configsSent = 0;
  int sends = 0;
  std::vector<uint8_t> sent;
};

extern "C" FAKEQDX_API FakeQdxState* FakeQdx_state();
