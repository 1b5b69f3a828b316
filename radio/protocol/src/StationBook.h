#pragma once
// Station and terminal descriptors, and the bookkeeping of each station's exchanges: the mode it
// was put in, the last request it accepted, its failures, its revival and its health.

#include "LibraryTypes.h"

namespace qdx {

class Library;

class StationBook {
public:
    explicit StationBook(Library& l) : lib(l) {}

    // The three finders expect descMutex_ held by the caller.
    StationDescriptor* findStation(uint16_t a);
    StationDescriptor* findOrAddStation(uint16_t a);
    TerminalDescriptor* findOrAddTerminal(uint16_t n);
    StationDescriptor* station(uint16_t a);
    void freeDescriptors();
    static void rememberRequest(StationDescriptor* st, uint16_t code, const uint8_t* args, int n);
    int sendModeCommand(StationDescriptor* st);
    // Reports a result; true when the station needs its mode command again.
    bool reportTransportResult(int r);
    void recoverStationMode(StationDescriptor* st);
    void updateStationHealth(bool revival, int r, uint16_t address);
    void handleOutcome(int r, StationDescriptor* st, bool revival, bool health = true);
    bool reviveStation(StationDescriptor* st);
    void clearAnswerReady();
    int pollWithRetry(uint16_t address, uint8_t* buf, int& len);
    int sendDataWithRetry(uint16_t address, const uint8_t* data, int len);
    int acknowledgeWithRetry(uint16_t address);
    int acknowledgeStation(StationDescriptor* st);
    void acknowledgePendingStations();
    bool broadcastCommand(uint8_t code, const uint8_t* args, int n, bool revival, bool clearNeedsInit = false);
    bool allLastRequests(uint16_t code);
    // Empties one station while its radio is off. Failed polls count too, so a station that
    // stops answering ends the drain instead of holding it.
    bool drainStation(StationDescriptor* st);
    bool drainAllStations();

    Library& lib;
};

}  // namespace qdx
