#pragma once
// The block of a screen's initial parts and the library's own access to parts; the readers
// reach each part without making a shared handle for it.
#include <array>

#include "ecran/cEcran.h"

namespace ravlin::ecran {

struct cEcran::Bloc {
    // Display line k and field k start on row k - 1. User-provided, so that make_shared does
    // not zero the block before building it.
    Bloc() {
        for (std::size_t i = 0; i < kNbLignes; ++i) {
            affichages[i].SetY(static_cast<std::int32_t>(i));
            champs[i].SetY(static_cast<std::int32_t>(i));
        }
    }

    std::array<cAffichage, kNbLignes> affichages;
    std::array<cChamps, kNbLignes> champs;
    cTouches touches;
    cActivationSaisie saisie;
};

template <typename T>
inline T& cEcran::partie(std::shared_ptr<T>& slot, int bit, T& dansLeBloc) {
    if (slot) return *slot;
    const std::uint64_t masque = std::uint64_t{1} << bit;
    if (dansBloc_ & masque) return dansLeBloc;
    if (libres_ & masque) {
        libres_ &= ~masque;
        dansBloc_ |= masque;
        return dansLeBloc;
    }
    slot = std::make_shared<T>();
    return *slot;
}

template <typename T>
inline const std::shared_ptr<T>& cEcran::poignee(std::shared_ptr<T>& slot, int bit, T& dansLeBloc) {
    if (!slot) {
        T& p = partie(slot, bit, dansLeBloc);
        if (!slot) {
            slot = std::shared_ptr<T>(bloc_, &p);
            oublieBloc(bit);
        }
    }
    return slot;
}

inline cAffichage& cEcran::affichage(int k) {
    const std::size_t i = indice(k);
    return partie(affichages_[i], static_cast<int>(i), bloc_->affichages[i]);
}
inline cChamps& cEcran::champs(int k) {
    const std::size_t i = indice(k);
    return partie(champs_[i], kBitChamps + static_cast<int>(i), bloc_->champs[i]);
}
inline cTouches& cEcran::touches() { return partie(touches_, kBitTouches, bloc_->touches); }
inline cActivationSaisie& cEcran::saisie() { return partie(saisie_, kBitSaisie, bloc_->saisie); }

struct AccesParties {
    static cAffichage& affichage(cEcran& e, int k) { return e.affichage(k); }
    static cChamps& champs(cEcran& e, int k) { return e.champs(k); }
    static cTouches& touches(cEcran& e) { return e.touches(); }
    static cActivationSaisie& saisie(cEcran& e) { return e.saisie(); }
};

}  // namespace ravlin::ecran
