#pragma once
// RF1 without a line: the values and collections of a control held in memory, its error events
// raised at once, line and network states moved as the control moves them, and every command
// to a base station recorded.
#include <string>
#include <vector>

#include "LiaisonRadio.h"
#include "kvt/ControleKvtMemoire.h"

class LiaisonMemoire : public LiaisonRadio, public ravlin::testkit::ControleKvtMemoire {
public:
    void setEvenements(EvenementsRadio* sink) override { sink_ = sink; }

    std::int16_t networkStatus() const override { return networkStatus_; }
    bool openLine() override;
    bool closeLine() override;
    bool openNetwork() override;
    bool closeNetwork() override;
    void getLostFrameBehaviour(bool& s, std::int16_t& n, std::int16_t& g) const override;

    std::int16_t satId(int p) const override { return at(p).satId; }
    void setSatId(int p, std::int16_t id) override { at(p).satId = id; }
    std::int16_t interfaceKind(int p) const override { return at(p).interfaceKind; }
    void setInterfaceKind(int p, std::int16_t k) override { at(p).interfaceKind = k; }
    std::int32_t satEnabled(int p) override { return at(p).enabled; }
    void setSatEnabled(int p, std::int32_t e) override { at(p).enabled = e != 0; }
    void setNewSatId(int p, std::int16_t id) override { at(p).newSatId = id; }
    std::int16_t rfMaxProtocolVersion(int p) const override { return at(p).rfMaxProtocolVersion; }
    std::int16_t rfMinProtocolVersion(int p) const override { return at(p).rfMinProtocolVersion; }
    std::int16_t rxFree(int p) const override { return at(p).rxFree; }
    std::int16_t txFree(int p) const override { return at(p).txFree; }
    void alive(int p) override { commande("Alive", p); }
    void getConfiguration(int p) override { commande("GetConfiguration", p); }
    void getStatus(int p) override { commande("GetStatus", p); }
    void setConfiguration(int p) override;
    void removeSatellite(std::int16_t id) override;
    int satellitePosition(std::int16_t id) const override;
    std::int16_t deviceId(int p) const override { return devices.at(static_cast<std::size_t>(p - 1)); }

    // Commands in order, such as "Alive 12", "OpenLine", "SetConfiguration 5>12".
    std::vector<std::string> commandes;
    // The next OpenLine fails as a port that cannot be opened does.
    bool ligneEnPanne = false;

protected:
    void refuse(int erreur) override;

private:
    StationMemoire& at(int p) const;
    void commande(const std::string& nom, int p);
    void erreur(std::int16_t id, const std::string& texte);

    EvenementsRadio* sink_ = nullptr;
    std::int16_t networkStatus_ = 0;
};
