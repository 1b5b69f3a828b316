#pragma once
// Terminal frames as the polling loop receives them: ordering, two-way dialogue and
// synchronisation, lost-frame decisions, and the records written to the host's data pipe.

#include "LibraryTypes.h"

namespace qdx {

class Library;

class TerminalFrames {
public:
    explicit TerminalFrames(Library& l) : lib(l) {}

    void deliver(const std::vector<QueuedFrame>& frames, bool drain);
    void writeFrameToHost(const QueuedFrame& f, bool drain);
    // A full pipe holds up delivery until the host reads, or until the network is being closed.
    bool writePipe(const uint8_t* rec, size_t n);
    void handleTerminalFrame(const uint8_t* frame, int len, uint16_t stationAddr, bool drain);
    // Reports each gap of a re-synchronising terminal once; the sync is answered when no frame
    // is held any more. A decision not taken inside the report is awaited by the polling loop.
    void continueSync(uint16_t term, uint16_t stationAddr, std::vector<uint8_t> frame);
    void twoWayReset(uint16_t term);
    void finishSync(uint16_t term, uint16_t stationAddr, const uint8_t* frame, int len);
    // Applies a lost-frame decision; the frames to deliver are handed back. descMutex_ held.
    std::vector<QueuedFrame> applyDecision(TerminalDescriptor* td, bool send);
    void readTerminalCounters(StationDescriptor* st);
    // Command 3 then a poll for the station's configuration block, handed to the host with its
    // first word back to the station's own address.
    ConfigRead readStationConfig(StationDescriptor* st);
    bool abortRequested() const;

    Library& lib;
};

}  // namespace qdx
