/*
 * Forwards each ControleKvt call to the QDXCCTL it wraps, passing IDs as two-byte Variants. An ID
 * or position the control lacks is treated as nothing to do. The two free functions wrap a control
 * in a view for the length of one call and hand it to the LitConfiguration and EcritConfiguration
 * overloads that take a ControleKvt.
 */
#include "radio/kvt/ControleKvtQdx.h"

namespace ravlin::kvt {

using platform::Variant;

void ControleKvtQdx::setLostFrameBehaviour(bool send2PC, std::int16_t timeNotify,
                                           std::int16_t timeGoingOn)
{
    // The control takes the flag as -1 for true and 0 for false.
    control_.SetLostFrameBehaviour(send2PC ? -1 : 0, timeNotify, timeGoingOn);
}

void ControleKvtQdx::addDevice(std::int16_t devId) { control_.Devices()->Add(Variant::i2(devId)); }

void ControleKvtQdx::addSatellite(std::int16_t satId)
{
    control_.Satellites()->Add(Variant::i2(satId));
}

bool ControleKvtQdx::hasSatellite(std::int16_t satId) const
{
    return control_.Satellites()->Satellite(Variant::i2(satId)) != nullptr;
}

void ControleKvtQdx::setSatelliteEnabled(std::int16_t satId, std::int32_t enabled)
{
    // An ID the collection lacks is ignored; hasSatellite lets the caller check beforehand.
    if (auto sat = control_.Satellites()->Satellite(Variant::i2(satId))) sat->setEnabled(enabled);
}

void ControleKvtQdx::setSatelliteInterface(std::int16_t satId, std::int16_t interfaceKind)
{
    if (auto sat = control_.Satellites()->Satellite(Variant::i2(satId)))
        sat->setInterface(interfaceKind);
}

ControleKvt::Station ControleKvtQdx::satellite(int position) const
{
    Station s;
    // A position with no station leaves every field at 0.
    if (auto sat = control_.Satellites()->Item(position)) {
        s.satId = sat->SatID();
        s.interfaceKind = sat->Interface();
        // When the library call fails, the value the control stored last is used instead.
        if (sat->Enabled(s.enabled) != platform::HResult::Ok) s.enabled = sat->storedEnabled();
    }
    return s;
}

bool LitConfiguration(const std::string& sFichier, linkcontrol::QDXCCTL& control,
                      PlageTerminaux* plage)
{
    ControleKvtQdx vue(control);
    return LitConfiguration(sFichier, vue, plage);
}

bool EcritConfiguration(const std::string& sFichier, linkcontrol::QDXCCTL& control,
                        const EtatProgrammeKvt& etat)
{
    ControleKvtQdx vue(control);
    return EcritConfiguration(sFichier, vue, etat);
}

}  // namespace ravlin::kvt
