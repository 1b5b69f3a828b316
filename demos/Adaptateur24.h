#pragma once
#include "AdaptateurControle.h"
#include "runtime/ip24/Ravlin24RFWidget.h"

// The 2.4 GHz control as the demo window drives it: OpenRF takes the local UDP port.
class Adaptateur24 : public AdaptateurControle<ravlin::runtime::Ravlin24RFWidget> {
public:
    Adaptateur24() : AdaptateurControle("Ravlin24RF1") {}
    int32_t OpenRF(const std::string& sEcr, const std::string&, int32_t lLocalPort) override
    {
        portOuvert_ = lLocalPort;
        return controle().OpenRF(sEcr, portOuvert_);
    }
    // The port OpenRF was given back: the one the system chose for port 0.
    int32_t PortOuvert() const { return portOuvert_; }

private:
    int32_t portOuvert_ = 0;
};
