#pragma once
#include "AdaptateurControle.h"
#include "runtime/basestation/RavlinKvtRFWidget.h"

// The base-station control as the demo window drives it: OpenRF takes the network file.
class AdaptateurKorvanet : public AdaptateurControle<ravlin::runtime::RavlinKvtRFWidget> {
public:
    AdaptateurKorvanet() : AdaptateurControle("RavlinKvtRF1") {}
    int32_t OpenRF(const std::string& sEcr, const std::string& sKvt, int32_t) override
    {
        return controle().OpenRF(sEcr, sKvt);
    }
};
