/*
 * Adapts the radio link control to the interface the .kvt configuration reader reads and writes,
 * so loading or saving a .kvt file acts on the live control's line, timing, devices and
 * satellites. Each member forwards to one call on the referenced control, and identifiers cross as
 * two-byte variants. The control is held by reference, so it must outlive this adapter.
 */
#pragma once
// The radio link control as the .kvt loader sees it.
#include "radio/kvt/ControleKvt.h"
#include "radio/linkcontrol/QDXCCTL.h"

namespace ravlin::runtime {

class KvtKorvanet final : public kvt::ControleKvt {
public:
    // Not owned: the adapter neither creates nor destroys the control.
    explicit KvtKorvanet(linkcontrol::QDXCCTL& control) : c_(control) {}

    std::string commPort() const override { return c_.CommPort(); }
    void setCommPort(const std::string& port) override { c_.setCommPort(port); }
    std::string baudRate() const override { return c_.BaudRate(); }
    void setBaudRate(const std::string& rate) override { c_.setBaudRate(rate); }
    bool enabled() const override { return c_.Enabled(); }
    void setEnabled(bool on) override { c_.setEnabled(on); }
    std::int32_t synchro() const override { return c_.Synchro(); }
    void setSynchro(std::int32_t synchro) override { c_.setSynchro(synchro); }
    std::int16_t timeOut() const override { return c_.TimeOut(); }
    void setTimeOut(std::int16_t ms) override { c_.setTimeOut(ms); }
    std::int16_t timer() const override { return c_.Timer(); }
    void setTimer(std::int16_t ms) override { c_.setTimer(ms); }
    // The control's mode is narrowed to the interface's two-byte type.
    std::int16_t mode() const override { return static_cast<std::int16_t>(c_.Mode()); }
    void setMode(std::int16_t mode) override { c_.setMode(mode); }
    void setLostFrameBehaviour(bool send2PC, std::int16_t timeNotify, std::int16_t timeGoingOn) override
    {
        // The flag crosses as a number: true becomes -1 and false 0.
        c_.SetLostFrameBehaviour(send2PC ? -1 : 0, timeNotify, timeGoingOn);
    }

    int deviceCount() const override { return c_.Devices()->Count(); }
    void clearDevices() override { c_.Devices()->Clear(); }
    void addDevice(std::int16_t devId) override { c_.Devices()->Add(platform::Variant::i2(devId)); }

    int satelliteCount() const override { return c_.Satellites()->Count(); }
    void clearSatellites() override { c_.Satellites()->Clear(); }
    void addSatellite(std::int16_t satId) override { c_.Satellites()->Add(platform::Variant::i2(satId)); }
    bool hasSatellite(std::int16_t satId) const override
    {
        // A satellite lookup by identifier yields null when none matches.
        return c_.Satellites()->Satellite(platform::Variant::i2(satId)) != nullptr;
    }
    void setSatelliteEnabled(std::int16_t satId, std::int32_t enabled) override
    {
        // An unknown satellite identifier leaves everything unchanged, as in setSatelliteInterface
        // below.
        if (auto s = c_.Satellites()->Satellite(platform::Variant::i2(satId)))
            s->setEnabled(enabled);
    }
    void setSatelliteInterface(std::int16_t satId, std::int16_t interfaceKind) override
    {
        if (auto s = c_.Satellites()->Satellite(platform::Variant::i2(satId)))
            s->setInterface(interfaceKind);
    }
    // A position with no item gives a default-constructed Station; enabled is read from the stored
    // flag rather than through Enabled().
    Station satellite(int position) const override
    {
        Station st;
        if (auto s = c_.Satellites()->Item(position)) {
            st.satId = s->SatID();
            st.interfaceKind = s->Interface();
            st.enabled = s->storedEnabled();
        }
        return st;
    }

private:
    linkcontrol::QDXCCTL& c_;
};

}  // namespace ravlin::runtime
