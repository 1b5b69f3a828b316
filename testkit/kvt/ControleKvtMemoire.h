#pragma once
// A radio link control reduced to the values a .kvt file carries, refusing what the real control
// refuses (and counting the refusals it would report as error events).
#include <vector>

#include "radio/kvt/ControleKvt.h"

namespace ravlin::testkit {

class ControleKvtMemoire : public virtual kvt::ControleKvt {
public:
    std::string commPort() const override { return commPort_; }
    void setCommPort(const std::string& port) override;
    std::string baudRate() const override { return baudRate_; }
    void setBaudRate(const std::string& rate) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool on) override { enabled_ = on; }
    std::int32_t synchro() const override { return synchro_; }
    void setSynchro(std::int32_t synchro) override { synchro_ = synchro; }
    std::int16_t timeOut() const override { return timeOut_; }
    void setTimeOut(std::int16_t ms) override;
    std::int16_t timer() const override { return timer_; }
    void setTimer(std::int16_t ms) override;
    std::int16_t mode() const override { return mode_; }
    void setMode(std::int16_t mode) override;
    void setLostFrameBehaviour(bool send2PC, std::int16_t timeNotify,
                               std::int16_t timeGoingOn) override;

    int deviceCount() const override { return static_cast<int>(devices.size()); }
    void clearDevices() override { devices.clear(); }
    void addDevice(std::int16_t devId) override;

    int satelliteCount() const override { return static_cast<int>(stations.size()); }
    void clearSatellites() override { stations.clear(); }
    void addSatellite(std::int16_t satId) override;
    bool hasSatellite(std::int16_t satId) const override;
    void setSatelliteEnabled(std::int16_t satId, std::int32_t enabled) override;
    void setSatelliteInterface(std::int16_t satId, std::int16_t interfaceKind) override;
    Station satellite(int position) const override;

    // What the control keeps of a base station beyond the file's three values.
    struct StationMemoire : Station {
        std::int16_t newSatId = 0;
        std::int16_t rfMaxProtocolVersion = 0;
        std::int16_t rfMinProtocolVersion = 0;
        std::int16_t rxFree = 0;
        std::int16_t txFree = 0;
    };

    bool send2PC = true;
    std::int16_t timeNotify = 1;
    std::int16_t timeGoingOn = 10;
    std::vector<std::int16_t> devices;
    std::vector<StationMemoire> stations;
    // Error event numbers in the order the control would raise them.
    std::vector<int> erreurs;

protected:
    // A refused value: the control raises this error event.
    virtual void refuse(int erreur) { erreurs.push_back(erreur); }
    StationMemoire* trouve(std::int16_t satId);

private:

    std::string commPort_ = "COM1";
    std::string baudRate_ = "38400";
    bool enabled_ = false;
    std::int32_t synchro_ = 1;
    std::int16_t timeOut_ = 100;
    std::int16_t timer_ = 500;
    std::int16_t mode_ = 0;
};

}  // namespace ravlin::testkit
