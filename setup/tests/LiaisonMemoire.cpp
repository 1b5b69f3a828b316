/*
 * Carries out the in-memory control's commands. Each command is appended to commandes. Each error
 * is appended to erreurs and passed at once to the window's RF1_ErrorEvent when a sink is set.
 * openLine, closeLine, openNetwork and closeNetwork move networkStatus_ between 0, 1 and 2.
 * Station commands address stations by a 1-based position and record the station's SatId.
 */
#include "LiaisonMemoire.h"

#include <stdexcept>

// Positions are 1-based and checked, so a bad position throws instead of reading outside the
// vector. The const_cast lets the const getters and the setters share one lookup.
LiaisonMemoire::StationMemoire& LiaisonMemoire::at(int p) const
{
    if (p < 1 || p > static_cast<int>(stations.size())) throw std::out_of_range("no base station there");
    return const_cast<StationMemoire&>(stations[static_cast<std::size_t>(p - 1)]);
}

void LiaisonMemoire::commande(const std::string& nom, int p)
{
    // For example, GetStatus on a station with SatId 12 records "GetStatus 12".
    commandes.push_back(nom + " " + std::to_string(at(p).satId));
}

void LiaisonMemoire::erreur(std::int16_t id, const std::string& texte)
{
    erreurs.push_back(id);
    if (sink_) sink_->RF1_ErrorEvent(id, texte);
}

void LiaisonMemoire::refuse(int e)
{
    // Codes 6, 7 and 8 get their own text. Any other code gets the event-timer text.
    const char* texte = e == 6 ? "Timeout out of range" : e == 7 ? "Baud rate out of range"
                      : e == 8 ? "Communication port out of range" : "Error on setting event timer";
    erreur(static_cast<std::int16_t>(e), texte);
}

bool LiaisonMemoire::openLine()
{
    commandes.push_back("OpenLine");
    // A port that is already open succeeds with no error.
    if (networkStatus_ == 1) return true;
    // A failed open raises 1001 then 2 and leaves the state at 0.
    if (ligneEnPanne) {
        erreur(1001, " Error on opening the serial communication");
        erreur(2, "Error on opening serial line");
        return false;
    }
    networkStatus_ = 1;
    return true;
}

bool LiaisonMemoire::closeLine()
{
    commandes.push_back("CloseLine");
    // Closing the port with the network open also records CloseNetwork.
    if (networkStatus_ == 2) closeNetwork();
    networkStatus_ = 0;
    return true;
}

bool LiaisonMemoire::openNetwork()
{
    commandes.push_back("OpenNetwork");
    // From state 0 the port is opened first. If that fails, the network is not attempted.
    if (networkStatus_ == 0 && !openLine()) return false;
    // Reports error 5 but still returns true.
    if (networkStatus_ == 2) {
        erreur(5, "Network already opened");
        return true;
    }
    // With no station, the network fails and the state stays at 1, the port open.
    if (stations.empty()) {
        erreur(1003, " No base station is defined");
        erreur(31, "Error on opening network");
        return false;
    }
    networkStatus_ = 2;
    return true;
}

bool LiaisonMemoire::closeNetwork()
{
    commandes.push_back("CloseNetwork");
    // From state 0 or 1 the state is unchanged.
    if (networkStatus_ == 2) networkStatus_ = 1;
    return true;
}

void LiaisonMemoire::getLostFrameBehaviour(bool& s, std::int16_t& n, std::int16_t& g) const
{
    s = send2PC;
    n = timeNotify;
    g = timeGoingOn;
}

void LiaisonMemoire::setConfiguration(int p)
{
    // For example, a station 5 given the new ID 12 records "SetConfiguration 5>12".
    commandes.push_back("SetConfiguration " + std::to_string(at(p).satId) + ">" +
                        std::to_string(at(p).newSatId));
}

void LiaisonMemoire::removeSatellite(std::int16_t id)
{
    // Position 0 means the ID is not listed, so nothing is erased.
    if (const int p = satellitePosition(id)) stations.erase(stations.begin() + (p - 1));
}

int LiaisonMemoire::satellitePosition(std::int16_t id) const
{
    for (std::size_t i = 0; i < stations.size(); ++i)
        if (stations[i].satId == id) return static_cast<int>(i + 1);
    return 0;
}
