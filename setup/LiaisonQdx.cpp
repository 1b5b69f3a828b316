/*
 * Passes the setup window's calls through to the radio link control and forwards the control's
 * events to the window. The constructor registers for events and the destructor unregisters with
 * the same cookie. Each station call goes through sat, which throws out_of_range for a position
 * outside the list.
 */
#include "LiaisonQdx.h"

#include <stdexcept>

using ravlin::platform::Variant;

LiaisonQdx::LiaisonQdx(ravlin::linkcontrol::QDXCCTLOptions options)
    : PorteurQdx(std::move(options)), ControleKvtQdx(PorteurQdx::control)
{
    cookie_ = control.Advise(this);
}

LiaisonQdx::~LiaisonQdx() { control.Unadvise(cookie_); }

void LiaisonQdx::getLostFrameBehaviour(bool& send2PC, std::int16_t& timeNotify,
                                       std::int16_t& timeGoingOn) const
{
    std::int16_t s = 0;
    control.GetLostFrameBehaviour(s, timeNotify, timeGoingOn);
    // The control reports this flag as -1 for true; any other value, 0 included, gives false.
    send2PC = s == -1;
}

ravlin::linkcontrol::Sat& LiaisonQdx::sat(int p) const
{
    if (p < 1 || p > control.Satellites()->Count()) throw std::out_of_range("no base station there");
    return *control.Satellites()->Item(p);
}

std::int32_t LiaisonQdx::satEnabled(int p)
{
    std::int32_t etat = 0;
    // No state kept by the library reads as off.
    return sat(p).Enabled(etat) == ravlin::platform::HResult::Ok ? etat : 0;
}

void LiaisonQdx::removeSatellite(std::int16_t id) { control.Satellites()->Remove(Variant::i2(id)); }

int LiaisonQdx::satellitePosition(std::int16_t id) const
{
    int p = 0;
    for (const auto& s : *control.Satellites()) {
        ++p;
        if (s->SatID() == id) return p;
    }
    return 0;
}

std::int16_t LiaisonQdx::deviceId(int p) const
{
    const auto d = control.Devices()->Item(p);
    // A position with no device gives ID 0.
    return d ? d->DevID() : std::int16_t(0);
}

void LiaisonQdx::ErrorEvent(std::int16_t id, const std::string& desc)
{
    if (sink_) sink_->RF1_ErrorEvent(id, desc);
}

void LiaisonQdx::AliveEvent(std::int16_t satId, const std::string& info)
{
    if (sink_) sink_->RF1_AliveEvent(satId, info);
}

void LiaisonQdx::SatCfgEvent(std::int16_t satId)
{
    if (sink_) sink_->RF1_SatCfgEvent(satId);
}

void LiaisonQdx::StatusEvent(std::int16_t satId)
{
    if (sink_) sink_->RF1_StatusEvent(satId);
}
