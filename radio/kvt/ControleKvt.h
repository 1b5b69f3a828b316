#pragma once
// What the .kvt file reads from and writes into a radio link control: its line settings and its
// two collections. The control keeps its own rules: a value it refuses leaves the old one, an Add
// of an ID it refuses adds nothing, an Add of an ID it holds adds nothing more.
#include <cstdint>
#include <string>

namespace ravlin::kvt {

class ControleKvt {
public:
    virtual ~ControleKvt() = default;

    virtual std::string commPort() const = 0;
    virtual void setCommPort(const std::string& port) = 0;
    virtual std::string baudRate() const = 0;
    virtual void setBaudRate(const std::string& rate) = 0;
    // The host's enable state of the control.
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool on) = 0;
    virtual std::int32_t synchro() const = 0;
    virtual void setSynchro(std::int32_t synchro) = 0;
    virtual std::int16_t timeOut() const = 0;
    virtual void setTimeOut(std::int16_t ms) = 0;
    virtual std::int16_t timer() const = 0;
    virtual void setTimer(std::int16_t ms) = 0;
    virtual std::int16_t mode() const = 0;
    virtual void setMode(std::int16_t mode) = 0;
    virtual void setLostFrameBehaviour(bool send2PC, std::int16_t timeNotify,
                                       std::int16_t timeGoingOn) = 0;

    virtual int deviceCount() const = 0;
    virtual void clearDevices() = 0;
    virtual void addDevice(std::int16_t devId) = 0;

    virtual int satelliteCount() const = 0;
    virtual void clearSatellites() = 0;
    virtual void addSatellite(std::int16_t satId) = 0;
    // Whether the collection holds a base station of that ID; the two setters write into the
    // first one that has it.
    virtual bool hasSatellite(std::int16_t satId) const = 0;
    virtual void setSatelliteEnabled(std::int16_t satId, std::int32_t enabled) = 0;
    virtual void setSatelliteInterface(std::int16_t satId, std::int16_t interfaceKind) = 0;

    struct Station {
        std::int16_t satId = 0;
        std::int16_t interfaceKind = 0;
        std::int32_t enabled = 0;
    };
    // The base station at a 1-based position of the collection, 1 to satelliteCount().
    virtual Station satellite(int position) const = 0;
};

}  // namespace ravlin::kvt
