/*
 * Maps library error codes to fixed texts through a single switch that keeps no state and returns
 * string literals, so it may be called from any thread.
 */
#include "ErrorTexts.h"

namespace qdx {

const char* errorText(int32_t code) {
    switch (code) {
    // Texts are returned exactly as stored. Every text in the 1000 range begins with a space, and
    // those of 1024 to 1026 also end with one, while the 4000 and 4001 texts begin with none.
    case 1000: return " Error on creating thread synchronization object";
    case 1001: return " Error on opening the serial communication";
    case 1002: return " Error on reading data";
    case 1003: return " No base station is defined";
    case 1004: return " One or more base stations having a wrong address";
    case 1005: return " Error on creating thread";
    case 1006: return " Error on getting base station internal descriptor";
    case 1007: return " Error on getting device internal descriptor";
    case 1008: return " Wrong base station address";
    case 1009: return " Wrong device address";
    case 1010: return " Unknown frame type";
    case 1011: return " Error in polling: frame length >0 and <5";
    case 1012: return " No more in polling state";
    case 1013: return " Error: line closed";
    case 1014: return " Error on creating command thread";
    case 1016: return " Command Alive NOT RIGHT";
    case 1017: return " Command Status NOT RIGHT";
    case 1018: return " Command Send Cfg NOT RIGHT";
    case 1019: return " Command Get Cfg NOT RIGHT";
    case 1020: return " Command HW test NOT RIGHT";
    case 1021: return " Unknown command";
    case 1022: return " Sent Data NOT RIGHT";
    case 1023: return " Initial data Get Configuration from base station NO RIGHT";
    case 1024: return " Error on opening download file ";
    case 1025: return " Error on setting base station in download state ";
    case 1026: return " Poll or Data error for HW test ";
    case 1027: return " Error on polling initial phase";
    case 1028: return " There is one base station with default address. Set new address.";
    case 4000: return "UNKNOWN SERVER answer. Base station is broken.";
    case 4001: return "Base station returned error. Recovery failed.";
    // Null comes back for 1015, which has no case, for the server codes from 3000 on, and for any
    // other unlisted value, so the pointer has to be checked before use.
    default: return nullptr;
    }
}

}  // namespace qdx
