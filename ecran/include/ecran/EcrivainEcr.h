#pragma once
// The .ecr writers: version 10 ("Ravlin V3.0", 2760-byte records, marker "#") and version 9
// ("Ravlin V2.2", 511-byte records, marker "@"). Each record holds one screen and the chart's
// point for it and box extents. The file is written beside its name and renamed into place, so a
// failed write leaves the previous file as it was.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ecran/cEcran.h"

namespace ravlin::ecran {

// What a writer tells a progress window.
class IProgression {
public:
    virtual ~IProgression() = default;
    virtual void Affiche(int maximum) = 0;
    virtual void Valeur(int n) = 0;
    virtual void Masque() = 0;
};

struct PointEcr {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

// The chart values stored with the screens: screen n's point at positions[n - 1] (missing
// points are 0, 0) and the box extents of the model.
struct GrapheEcr {
    std::vector<PointEcr> positions;
    std::array<std::int32_t, 4> etendueBoite{};
};

class EcrivainEcr {
public:
    static constexpr int kLongueurV10 = 2760;
    static constexpr int kLongueurV9 = 511;
    static constexpr int kEcransMax = 100;

    // Screen n is ecrans[n - 1]; an empty slot is written as a new screen. The screens and the
    // chart must outlive the writer.
    EcrivainEcr(std::span<const std::shared_ptr<cEcran>> ecrans, const GrapheEcr& graphe);

    void setProgression(IProgression* progression) { progression_ = progression; }
    // Called once per record, quiet or not, so the windows stay responsive.
    void setPasseEvenements(std::function<void()> passe) { passe_ = std::move(passe); }

    // Writes screens 1 to count (at most 100 and the screens given). False on failure, with
    // Erreur() saying why.
    bool EnregistrerEcrV10(const std::string& chemin, int count, bool quiet);
    bool EnregistrerEcrV9(const std::string& chemin, int count, bool quiet);

    const std::string& Erreur() const { return erreur_; }

    // The record of screen n as the writer stores it, in a file of 100 screens.
    std::string EnregistrementV10(int n);
    std::string EnregistrementV9(int n);

private:
    bool ecrit(const std::string& chemin, int count, bool quiet, int longueur,
               std::string (EcrivainEcr::*enregistrement)(int));
    cEcran& ecran(int n);
    PointEcr position(int n) const;

    std::span<const std::shared_ptr<cEcran>> ecrans_;
    const GrapheEcr& graphe_;
    std::shared_ptr<cEcran> vide_;
    IProgression* progression_ = nullptr;
    std::function<void()> passe_;
    std::string erreur_;
    int nombre_ = kEcransMax;
};

}  // namespace ravlin::ecran
