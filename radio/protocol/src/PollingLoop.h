#pragma once
// The polling thread: the initial phase that puts every listed station into polling mode, the
// loop over the stations, and the end of polling.

#include "LibraryTypes.h"

namespace qdx {

class Library;

class PollingLoop {
public:
    explicit PollingLoop(Library& l) : lib(l) {}

    bool initPolling();
    bool continuePolling();
    void lostFrameWait();
    void finishPendingSync();
    void pollLoop();
    void pollStation(StationDescriptor* st, uint8_t* buf);
    void netThreadMain();
    bool endPolling();

    Library& lib;
};

}  // namespace qdx
