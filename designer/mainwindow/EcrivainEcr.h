#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "IProgression.h"

class EtatGenerateur;
class Graphe;

// The .ecr writers: version 10 ("Ravlin V3.0", 2760-byte records, marker "#") and version 9
// ("Ravlin V2.2", 511-byte records, marker "@"). Each record holds one screen of the document
// and the chart's box point and extents. The file is written beside its name and renamed into
// place, so a failed write leaves the previous file as it was.
class EcrivainEcr {
public:
    static constexpr int kLongueurV10 = 2760;
    static constexpr int kLongueurV9 = 511;

    EcrivainEcr(EtatGenerateur& etat, const Graphe& graphe);

    void setProgression(IProgression* progression) { progression_ = progression; }
    // Called once per record, quiet or not, so the windows stay responsive.
    void setPasseEvenements(std::function<void()> passe) { passe_ = std::move(passe); }

    // Writes screens 1 to count (at most 100). False on failure, with Erreur() saying why.
    bool EnregistrerEcrV10(const std::string& chemin, int count, bool quiet);
    bool EnregistrerEcrV9(const std::string& chemin, int count, bool quiet);

    const std::string& Erreur() const { return erreur_; }

    // The record of screen n as the writer stores it.
    std::string EnregistrementV10(int n);
    std::string EnregistrementV9(int n);

private:
    bool ecrit(const std::string& chemin, int count, bool quiet, int longueur,
               std::string (EcrivainEcr::*enregistrement)(int));

    EtatGenerateur& etat_;
    const Graphe& graphe_;
    IProgression* progression_ = nullptr;
    std::function<void()> passe_;
    std::string erreur_;
};
