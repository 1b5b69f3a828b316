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
// A screen's initial parts live in one block; the handles given out share that block's
// ownership (and use_count), so a held initial part keeps the block, not the screen, alive.
class cEcran {
public:
    static constexpr int kNbLignes = 25;

    cEcran();
    ~cEcran();
    cEcran(const cEcran&) = delete;
    cEcran& operator=(const cEcran&) = delete;

    // Display line / field k, 1..25 (text::SubscriptError outside). Display line k and field k
    // of a new screen have row k - 1; a part recreated after being emptied has row 0.
    const std::shared_ptr<cAffichage>& MonAffichage(int k);
    void setMonAffichage(int k, std::shared_ptr<cAffichage> part);  // nullptr empties it
    const std::shared_ptr<cChamps>& MonChamps(int k);
    void setMonChamps(int k, std::shared_ptr<cChamps> part);

    const std::shared_ptr<cTouches>& MesTouches();
    void setMesTouches(std::shared_ptr<cTouches> part);
    const std::shared_ptr<cActivationSaisie>& MonActivationSaisie();
    void setMonActivationSaisie(std::shared_ptr<cActivationSaisie> part);

    // Whether a part is held now, without creating it.
    bool hasMonAffichage(int k) const;
    bool hasMonChamps(int k) const;
    bool hasMesTouches() const;
    bool hasMonActivationSaisie() const;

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
    friend struct AccesParties;

    // Bit of each part in the masks below.
    static constexpr int kBitChamps = kNbLignes;
    static constexpr int kBitTouches = 2 * kNbLignes;
    static constexpr int kBitSaisie = 2 * kNbLignes + 1;

    struct Bloc;

    static std::size_t indice(int k) {
        if (k < 1 || k > kNbLignes) throwSubscript();
        return static_cast<std::size_t>(k - 1);
    }
    [[noreturn]] static void throwSubscript();
    // The part itself, created as the handle accessors would, without making a handle.
    template <typename T>
    T& partie(std::shared_ptr<T>& slot, int bit, T& dansLeBloc);
    template <typename T>
    const std::shared_ptr<T>& poignee(std::shared_ptr<T>& slot, int bit, T& dansLeBloc);
    void oublieBloc(int bit) { dansBloc_ &= ~(std::uint64_t{1} << bit); }
    cAffichage& affichage(int k);
    cChamps& champs(int k);
    cTouches& touches();
    cActivationSaisie& saisie();

    std::string entete() const;
    std::string lignes(int nbLignes);

    std::shared_ptr<Bloc> bloc_;
    // Parts held as their slot in the block, with no handle made yet (slots stay empty).
    std::uint64_t dansBloc_ = 0;
    // Block slots not used yet, free to serve the first use of the key table / input activation.
    std::uint64_t libres_ = 0;
    std::array<std::shared_ptr<cAffichage>, kNbLignes> affichages_;
    std::array<std::shared_ptr<cChamps>, kNbLignes> champs_;
    std::shared_ptr<cTouches> touches_;
    std::shared_ptr<cActivationSaisie> saisie_;
};

}  // namespace ravlin::ecran
