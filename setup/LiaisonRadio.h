#pragma once
// What the setup window asks of its radio link control RF1: the .kvt values, the line and the
// network, the base stations by position and the terminal numbers. Its four events reach the
// window through EvenementsRadio, on the window's thread.
#include <cstdint>
#include <string>

#include "radio/kvt/ControleKvt.h"

class EvenementsRadio {
public:
    virtual ~EvenementsRadio() = default;
    virtual void RF1_ErrorEvent(std::int16_t ErrorID, const std::string& ErrorDesc) = 0;
    virtual void RF1_AliveEvent(std::int16_t SatID, const std::string& Info) = 0;
    virtual void RF1_SatCfgEvent(std::int16_t SatID) = 0;
    virtual void RF1_StatusEvent(std::int16_t SatID) = 0;
};

class LiaisonRadio : public virtual ravlin::kvt::ControleKvt {
public:
    virtual void setEvenements(EvenementsRadio* sink) = 0;

    virtual std::int16_t networkStatus() const = 0;
    virtual bool openLine() = 0;
    virtual bool closeLine() = 0;
    virtual bool openNetwork() = 0;
    virtual bool closeNetwork() = 0;
    virtual void getLostFrameBehaviour(bool& send2PC, std::int16_t& timeNotify,
                                       std::int16_t& timeGoingOn) const = 0;

    // Base stations by 1-based position, 1 to satelliteCount().
    virtual std::int16_t satId(int position) const = 0;
    virtual void setSatId(int position, std::int16_t id) = 0;
    virtual std::int16_t interfaceKind(int position) const = 0;
    virtual void setInterfaceKind(int position, std::int16_t kind) = 0;
    // The state the protocol library keeps for the station; 0 when it keeps none.
    virtual std::int32_t satEnabled(int position) = 0;
    virtual void setSatEnabled(int position, std::int32_t enabled) = 0;
    virtual void setNewSatId(int position, std::int16_t id) = 0;
    virtual std::int16_t rfMaxProtocolVersion(int position) const = 0;
    virtual std::int16_t rfMinProtocolVersion(int position) const = 0;
    virtual std::int16_t rxFree(int position) const = 0;
    virtual std::int16_t txFree(int position) const = 0;
    virtual void alive(int position) = 0;
    virtual void getConfiguration(int position) = 0;
    virtual void getStatus(int position) = 0;
    virtual void setConfiguration(int position) = 0;
    // Removes the first base station with that ID.
    virtual void removeSatellite(std::int16_t id) = 0;
    // Position of the first base station with that ID, 0 when none.
    virtual int satellitePosition(std::int16_t id) const = 0;

    virtual std::int16_t deviceId(int position) const = 0;
};
