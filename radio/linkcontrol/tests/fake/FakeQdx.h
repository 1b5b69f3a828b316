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
  int32_t netClosedFlag = 1;  // what the network-closed notice of a close reports
  // The notice of a close waits for FakeQdx_tellHeldClose(), as the library's closing thread
  // reports later; a line closed meanwhile cuts that close short and it reports failure.
  bool holdNetClosed = false;
  int lineClosesCuttingAClose = 0;
  int sends = 0;
  int32_t satState = QDX_STATION_ON;  // one state for every station
  int satStatePuts = 0;
  std::vector<uint8_t> sent;
  // The data pipe, made by the first line open: tests write records to pipeWrite and call the
  // host's callbacks through record.
  int pipeWrite = -1;
  QDXPH* record = nullptr;
};

extern "C" FAKEQDX_API FakeQdxState* FakeQdx_state();
extern "C" FAKEQDX_API void FakeQdx_tellHeldClose();
extern "C" FAKEQDX_API bool FakeQdx_heldCloseCut();
