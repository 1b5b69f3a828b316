#pragma once
// Result enumerations and records of the two runtime controls' interfaces (values as stored).
#include <cstdint>

namespace ravlin::runtime {

enum iConstOpenRF : std::int32_t {
    orfOpenOk = 0,
    orfOpenFileError = 1,
    orfFileVersionError = 2,
    orfKorvanetError = 3,   // base-station control: the network did not start
    orfSocketError = 3,     // UDP control: the endpoint could not be set up
    orfIsRunning = 4,
    orfNonECRFile = 5,
    orfLoadFileError = 6,
    orfKvtFileError = 7,
    orfCheckTerminalTypeError = 9,
};

enum iSdScrStatus : std::int32_t { sdscrOK = 0, sdscrRavlinClosed = 1, sdscrTermNotConnected = 2 };
enum iRtaStatus : std::int32_t { rtaOK = 0, rtaNotConnected = 1 };
enum iSetLineStatus : std::int32_t { slOk = 0, slLineNotValid = 1 };
enum iSetNextScreenStatus : std::int32_t { snsOk = 0, snsScreenNotValid = 1 };
enum iStatus : std::int32_t { rfClosed = 0, rfOpened = 1 };

// Radio identity of a terminal behind the base-station network.
struct tID {
    std::int16_t iDevID = 0;
    std::int16_t iSatID = 0;
};

}  // namespace ravlin::runtime
