#pragma once
// The polling thread: the initial phase that puts every listed station into polling mode, the
// loop over the stations, and the end of polling.

#include "LibraryTypes.h"

namespace qdx {

class Library;

class PollingLoop {
public:
    explicit PollingLoop(Library& l) : lib(l) {}

    bool initPolling(uint64_t session);
    bool continuePolling();
    void lostFrameWait();
    void finishPendingSync();
    void pollLoop();
    void pollStation(StationDescriptor* st, uint8_t* buf);
    void netThreadMain(uint64_t session, const NetStart& start);
    bool endPolling(uint64_t session);

    Library& lib;
};

}  // namespace qdx
