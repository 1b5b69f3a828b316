/*
 * Implements LiaisonRadio on one QDXCCTL control that the object owns, together with the event
 * loop the control runs on. The order of construction matters: the private PorteurQdx base is
 * built first, which creates the loop before the control and the control before the ControleKvtQdx
 * view bound to it. Every per-station method goes through sat, which throws on a position outside
 * the list. The control's four events arrive through the private IQDXCCTLEvents overrides and go
 * to whatever sink setEvenements last installed.
 */
#pragma once
// RF1 as the program places it: a radio link control on the window thread's Qt event loop,
// owned for the life of the window. The control's events reach the window's RF1_ handlers.
#include "LiaisonRadio.h"
#include "platform/events/QtEventLoop.h"
#include "radio/kvt/ControleKvtQdx.h"
#include "radio/linkcontrol/IQDXCCTLEvents.h"
#include "radio/linkcontrol/QDXCCTL.h"

namespace detail {
// Made before the views that refer to the control.
struct PorteurQdx {
    // boucle is declared before control, so it is already built when it is handed to the control's
    // constructor.
    explicit PorteurQdx(ravlin::linkcontrol::QDXCCTLOptions options) : control(boucle, std::move(options)) {}
    ravlin::platform::QtEventLoop boucle;
    ravlin::linkcontrol::QDXCCTL control;
};
}  // namespace detail

class LiaisonQdx : private detail::PorteurQdx,
                   public LiaisonRadio,
                   public ravlin::kvt::ControleKvtQdx,
                   private ravlin::linkcontrol::IQDXCCTLEvents {
public:
    explicit LiaisonQdx(ravlin::linkcontrol::QDXCCTLOptions options = {});
    ~LiaisonQdx() override;

    // Gives direct access to the control beyond what LiaisonRadio offers.
    ravlin::linkcontrol::QDXCCTL& qdx() { return control; }

    // The sink is not owned, and passing nullptr silences the events.
    void setEvenements(EvenementsRadio* sink) override { sink_ = sink; }
    std::int16_t networkStatus() const override { return control.NetworkStatus(); }
    bool openLine() override { return control.OpenLine(); }
    bool closeLine() override { return control.CloseLine(); }
    bool openNetwork() override { return control.OpenNetwork(); }
    bool closeNetwork() override { return control.CloseNetwork(); }
    void getLostFrameBehaviour(bool& send2PC, std::int16_t& timeNotify,
                               std::int16_t& timeGoingOn) const override;

    std::int16_t satId(int p) const override { return sat(p).SatID(); }
    void setSatId(int p, std::int16_t id) override { sat(p).setSatID(id); }
    std::int16_t interfaceKind(int p) const override { return sat(p).Interface(); }
    void setInterfaceKind(int p, std::int16_t k) override { sat(p).setInterface(k); }
    // Defined out of line because a failed read of the state must become 0.
    std::int32_t satEnabled(int p) override;
    void setSatEnabled(int p, std::int32_t e) override { sat(p).setEnabled(e); }
    void setNewSatId(int p, std::int16_t id) override { sat(p).setNewSatID(id); }
    std::int16_t rfMaxProtocolVersion(int p) const override { return sat(p).RFMaxProtocolVersion(); }
    std::int16_t rfMinProtocolVersion(int p) const override { return sat(p).RFMinProtocolVersion(); }
    std::int16_t rxFree(int p) const override { return sat(p).RxFree(); }
    std::int16_t txFree(int p) const override { return sat(p).TxFree(); }
    void alive(int p) override { sat(p).Alive(); }
    void getConfiguration(int p) override { sat(p).GetConfiguration(); }
    void getStatus(int p) override { sat(p).GetStatus(); }
    void setConfiguration(int p) override { sat(p).SetConfiguration(); }
    void removeSatellite(std::int16_t id) override;
    int satellitePosition(std::int16_t id) const override;
    std::int16_t deviceId(int p) const override;

private:
    // The station at a position; positions outside the list are a caller's fault.
    ravlin::linkcontrol::Sat& sat(int p) const;

    void ErrorEvent(std::int16_t id, const std::string& desc) override;
    void AliveEvent(std::int16_t satId, const std::string& info) override;
    void SatCfgEvent(std::int16_t satId) override;
    void StatusEvent(std::int16_t satId) override;

    // Stays null until setEvenements is called, so any events that arrive before then are dropped.
    EvenementsRadio* sink_ = nullptr;
    // Returned by Advise in the constructor and needed by Unadvise in the destructor.
    ravlin::linkcontrol::QDXCCTL::Cookie cookie_;
};
