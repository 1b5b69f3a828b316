#pragma once
#include "AdaptateurControle.h"
#include "runtime/ip24/Ravlin24RFWidget.h"

// The 2.4 GHz control as the demo window drives it: OpenRF takes the local UDP port.
class Adaptateur24 : public AdaptateurControle<ravlin::runtime::Ravlin24RFWidget> {
public:
    int32_t OpenRF(const std::string& sEcr, const std::string&, int32_t lLocalPort) override
    {
        int32_t port = lLocalPort;
        return controle().OpenRF(sEcr, port);
    }
};
