#pragma once
#include <cstdint>
#include <string>

namespace ravlin::runtime {

// One terminal message with the identity of its terminal: the radio device and base-station
// numbers behind the base-station network, the IP address text over UDP.
struct tMessage {
    std::int16_t iDevID = 0;
    std::int16_t iSatID = 0;
    std::string sIP;
    std::int16_t iTermAddress = 0;
    std::int16_t iFlag = 0;
    std::int16_t iSynchro = 0;
    std::string sEchoCode;
    std::int16_t iScreen = 0;
    std::string sContent;

    bool operator==(const tMessage&) const = default;
};

// The answer of a terminal that has none yet.
inline tMessage emptyAnswer()
{
    tMessage m;
    m.sEchoCode = "000";
    return m;
}

// One entry of a control's terminal table: the last message received and the answer to it.
struct tTerminal {
    tMessage MsgIn;
    tMessage MsgOut = emptyAnswer();
};

}  // namespace ravlin::runtime
