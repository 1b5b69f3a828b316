#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ControleReponse.h"

// A runtime control as the demo window sees it. Each program's adapter forwards these to its
// control; the control's events come back through the two callbacks, on the window's thread.
class ControleDemo : public ControleReponse {
public:
    std::function<void(const std::string& sMsgTrace)> surTrace;
    std::function<void(const std::string& sData, int16_t iTerAdress, int16_t iMode, int16_t iScreen,
                       int16_t iSynchro)>
        surTransition;

    // The base-station control takes the network file, the 2.4 GHz control the UDP port.
    virtual int32_t OpenRF(const std::string& sEcr, const std::string& sKvt, int32_t lLocalPort) = 0;
    virtual void CloseRF() = 0;
    virtual int32_t Status() = 0;
    virtual std::string GetVersion() = 0;
};
