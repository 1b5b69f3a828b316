#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ecran/cActivationSaisie.h"
#include "ecran/cAffichage.h"
#include "ecran/cChamps.h"
#include "ecran/cTouches.h"

namespace ravlin::ecran {

// One terminal screen: 25 display lines, 25 fields, the key table and the input activation.
// Parts are shared (std::shared_ptr): a client may hold one, or store one taken from another
// screen. Reading an empty part creates a fresh one with its class's initial values.
// Create screens with std::make_shared<cEcran>().
class cEcran {
public:
    static constexpr int kNbLignes = 25;

    cEcran();
    ~cEcran();
    cEcran(const cEcran&) = delete;
    cEcran& operator=(const cEcran&) = delete;

    // Display line / field k, 1..25 (text::SubscriptError outside). Display line k and field k
    // of a new screen have row k - 1; a part recreated after being emptied has row 0.
    const std::shared_ptr<cAffichage>& MonAffichage(int k) { return creeSiVide(affichages_[indice(k)]); }
    void setMonAffichage(int k, std::shared_ptr<cAffichage> part);  // nullptr empties it
    const std::shared_ptr<cChamps>& MonChamps(int k) { return creeSiVide(champs_[indice(k)]); }
    void setMonChamps(int k, std::shared_ptr<cChamps> part);

    const std::shared_ptr<cTouches>& MesTouches() { return creeSiVide(touches_); }
    void setMesTouches(std::shared_ptr<cTouches> part);
    const std::shared_ptr<cActivationSaisie>& MonActivationSaisie() { return creeSiVide(saisie_); }
    void setMonActivationSaisie(std::shared_ptr<cActivationSaisie> part);

    // Whether a part is held now, without creating it.
    bool hasMonAffichage(int k) const;
    bool hasMonChamps(int k) const;
    bool hasMesTouches() const { return touches_ != nullptr; }
    bool hasMonActivationSaisie() const { return saisie_ != nullptr; }

    std::int32_t lBeep = 1;
    std::int16_t iEffacement = 1;    // 1: the frame asks the terminal to clear its display
    std::int16_t iTypelecteur = 0;   // model code: 1..3 send 4 lines, 4..5 send 8, 6.. send 20
    std::int16_t lFont = 0;
    std::int16_t iNbColonne = 0;
    std::int16_t iNbLigne = 0;

    // The screen frame sent to a terminal. Cuts each sent field's value to its length (and
    // stores it); errors of the arithmetic reach the caller as text::BasicError.
    std::string RenvoieTrameEcran();
    // The older addressed form: "W", the address byte (iTerAdress Or 128), "0", N3 synchro,
    // N3 delay, N3 state, then lines 1 to 4, keys and input, with "@" left in the lines.
    std::string RenvoieMessage(std::int16_t iTerAdress, std::int16_t iEtat, std::int32_t lTempo,
                               std::int16_t iSynchro);

private:
    static std::size_t indice(int k) {
        if (k < 1 || k > kNbLignes) throwSubscript();
        return static_cast<std::size_t>(k - 1);
    }
    [[noreturn]] static void throwSubscript();
    template <typename T>
    static const std::shared_ptr<T>& creeSiVide(std::shared_ptr<T>& part) {
        if (!part) part = std::make_shared<T>();
        return part;
    }
    std::string entete() const;
    std::string lignes(int nbLignes);

    std::array<std::shared_ptr<cAffichage>, kNbLignes> affichages_;
    std::array<std::shared_ptr<cChamps>, kNbLignes> champs_;
    std::shared_ptr<cTouches> touches_;
    std::shared_ptr<cActivationSaisie> saisie_;
};

}  // namespace ravlin::ecran
