/*
 * Adapts a QDXCCTL to the ControleKvt interface that the .kvt loader and writer read and write.
 * Line settings map one-to-one onto the control's accessors. The device and satellite collections
 * are fetched through Devices() and Satellites() on each call, and no copy is kept. The view holds
 * only a reference, so the control must outlive it, as it does in the two free functions that
 * build one view per call.
 */
#pragma once
// A radio link control seen as the .kvt file sees it.
#include "radio/kvt/ControleKvt.h"
#include "radio/kvt/Globale.h"
#include "radio/linkcontrol/QDXCCTL.h"

namespace ravlin::kvt {

// With virtual inheritance, a class that also reaches ControleKvt through another base shares a
// single ControleKvt subobject with this view.
class ControleKvtQdx : public virtual ControleKvt {
public:
    explicit ControleKvtQdx(linkcontrol::QDXCCTL& control) : control_(control) {}

    std::string commPort() const override { return control_.CommPort(); }
    void setCommPort(const std::string& port) override { control_.setCommPort(port); }
    std::string baudRate() const override { return control_.BaudRate(); }
    void setBaudRate(const std::string& rate) override { control_.setBaudRate(rate); }
    bool enabled() const override { return control_.Enabled(); }
    void setEnabled(bool on) override { control_.setEnabled(on); }
    std::int32_t synchro() const override { return control_.Synchro(); }
    void setSynchro(std::int32_t synchro) override { control_.setSynchro(synchro); }
    std::int16_t timeOut() const override { return control_.TimeOut(); }
    void setTimeOut(std::int16_t ms) override { control_.setTimeOut(ms); }
    std::int16_t timer() const override { return control_.Timer(); }
    void setTimer(std::int16_t ms) override { control_.setTimer(ms); }
    // Mode() is narrowed to the interface's 16-bit type.
    std::int16_t mode() const override { return static_cast<std::int16_t>(control_.Mode()); }
    void setMode(std::int16_t mode) override { control_.setMode(mode); }
    void setLostFrameBehaviour(bool send2PC, std::int16_t timeNotify,
                               std::int16_t timeGoingOn) override;

    // Each call asks the control for its collection again, so counts show Adds and Clears made
    // through the control directly as well.
    int deviceCount() const override { return control_.Devices()->Count(); }
    void clearDevices() override { control_.Devices()->Clear(); }
    void addDevice(std::int16_t devId) override;

    int satelliteCount() const override { return control_.Satellites()->Count(); }
    void clearSatellites() override { control_.Satellites()->Clear(); }
    void addSatellite(std::int16_t satId) override;
    bool hasSatellite(std::int16_t satId) const override;
    void setSatelliteEnabled(std::int16_t satId, std::int32_t enabled) override;
    void setSatelliteInterface(std::int16_t satId, std::int16_t interfaceKind) override;
    // Enabled as the library reports it, else as the control last knew it.
    Station satellite(int position) const override;

protected:
    // Borrowed: the view neither owns nor copies the control.
    linkcontrol::QDXCCTL& control_;
};

// The loader and writer on a radio link control.
bool LitConfiguration(const std::string& sFichier, linkcontrol::QDXCCTL& control,
                      PlageTerminaux* plage = nullptr);
bool EcritConfiguration(const std::string& sFichier, linkcontrol::QDXCCTL& control,
                        const EtatProgrammeKvt& etat);

}  // namespace ravlin::kvt
