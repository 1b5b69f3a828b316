/*
 * Holds a link control's settings in memory. Each setter checks its value against a fixed list or
 * range, stores it when accepted, and otherwise passes an error event number to refuse() and keeps
 * the old value. Devices and satellites are kept as lists without duplicates. The per-satellite
 * setters find their station through trouve() and ignore ids that are not listed.
 */
#include "kvt/ControleKvtMemoire.h"

#include <algorithm>

#include "radio/linkcontrol/TimeOuts.h"

namespace ravlin::testkit {

void ControleKvtMemoire::setCommPort(const std::string& port)
{
    if (port == "COM1" || port == "COM2" || port == "COM3" || port == "COM4")
        commPort_ = port;
    else
        refuse(8);
}

void ControleKvtMemoire::setBaudRate(const std::string& rate)
{
    for (const char* r : {"9600", "19200", "38400", "57600", "115200"})
        if (rate == r) {
            baudRate_ = rate;
            return;
        }
    refuse(7);
}

void ControleKvtMemoire::setTimeOut(std::int16_t ms)
{
    for (const auto t : linkcontrol::kTimeOutsAccepted)
        if (ms == t) {
            timeOut_ = ms;
            return;
        }
    // Only values found in linkcontrol::kTimeOutsAccepted are stored; any other raises event 6.
    refuse(6);
}

void ControleKvtMemoire::setTimer(std::int16_t ms)
{
    if (ms >= 100 && ms <= 2000)
        timer_ = ms;
    else
        refuse(22);
}

void ControleKvtMemoire::setMode(std::int16_t mode)
{
    // An out-of-range mode is dropped without calling refuse(), so nothing is added to erreurs.
    if (mode >= 0 && mode <= 4) mode_ = mode;
}

void ControleKvtMemoire::setLostFrameBehaviour(bool send, std::int16_t notify, std::int16_t goingOn)
{
    // send is always taken, while a non-positive notify or a negative goingOn keeps the previous
    // value.
    send2PC = send;
    if (notify > 0) timeNotify = notify;
    if (goingOn >= 0) timeGoingOn = goingOn;
}

void ControleKvtMemoire::addDevice(std::int16_t devId)
{
    // Ids outside 0..1999 and ids already listed are both ignored without a refusal.
    if (devId < 0 || devId > 1999) return;
    if (std::find(devices.begin(), devices.end(), devId) == devices.end()) devices.push_back(devId);
}

void ControleKvtMemoire::addSatellite(std::int16_t satId)
{
    if (satId < 0 || satId > 2047 || trouve(satId)) return;
    StationMemoire s;
    s.satId = satId;
    // A new station starts with newSatId equal to its own id and enabled set to 1.
    s.newSatId = satId;
    s.enabled = 1;
    stations.push_back(s);
}

ControleKvtMemoire::StationMemoire* ControleKvtMemoire::trouve(std::int16_t satId)
{
    for (auto& s : stations)
        if (s.satId == satId) return &s;
    return nullptr;
}

bool ControleKvtMemoire::hasSatellite(std::int16_t satId) const
{
    // trouve() is non-const but only reads, so the const query casts to reuse it.
    return const_cast<ControleKvtMemoire*>(this)->trouve(satId) != nullptr;
}

void ControleKvtMemoire::setSatelliteEnabled(std::int16_t satId, std::int32_t enabled)
{
    // Any nonzero enabled is stored as 1.
    if (auto* s = trouve(satId)) s->enabled = enabled != 0 ? 1 : 0;
}

void ControleKvtMemoire::setSatelliteInterface(std::int16_t satId, std::int16_t interfaceKind)
{
    if (auto* s = trouve(satId)) s->interfaceKind = interfaceKind;
}

ControleKvtMemoire::Station ControleKvtMemoire::satellite(int position) const
{
    // Positions count from 1, and anything below 1 clamps to the first station: position 0 gives
    // index 0, position 3 gives index 2. at() throws std::out_of_range past the end or on an empty
    // list, and the result keeps only the Station part.
    return stations.at(static_cast<std::size_t>(std::max(position, 1) - 1));
}

}  // namespace ravlin::testkit
