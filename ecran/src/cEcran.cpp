/*
 * Holds a screen's settings, its parts and the two frames built from them. Parts begin inside one
 * shared block: a bit in dansBloc_ means the part is served from the block, a bit in libres_ means
 * it may move there on first use, and a filled slot is checked before either bit. The handle
 * getters give out handles that share ownership of the block, and the setters install outside
 * parts. Both frames join a header, the merged display lines, the keys and, when iMaximum is above
 * zero, the input activation.
 */
#include "ecran/cEcran.h"

#include "PartiesEcran.h"
#include "Trame.h"
#include "platform/text/BasicNumbers.h"

namespace ravlin::ecran {
namespace {

// How many display lines a frame carries for a model code.
int lignesEnvoyees(std::int16_t typeLecteur) {
    // Example: model code 6 or higher sends 20 lines, 4 or 5 sends 8, and 3 or less sends 4.
    if (typeLecteur > 5) return 20;
    if (typeLecteur > 3) return 8;
    return 4;
}

}  // namespace

// One allocation for all initial parts: a screen read from a file would otherwise cost some
// fifty separate ones.
cEcran::cEcran() : bloc_(std::make_shared<Bloc>()) {
    // Lines and fields start as block members; the keys and the input activation start only as
    // available and move into the block the first time partie reaches them.
    dansBloc_ = (std::uint64_t{1} << (2 * kNbLignes)) - 1;
    libres_ = (std::uint64_t{1} << kBitTouches) | (std::uint64_t{1} << kBitSaisie);
}

cEcran::~cEcran() = default;

void cEcran::throwSubscript() { throw text::SubscriptError(); }

const std::shared_ptr<cAffichage>& cEcran::MonAffichage(int k) {
    const std::size_t i = indice(k);
    return poignee(affichages_[i], static_cast<int>(i), bloc_->affichages[i]);
}
const std::shared_ptr<cChamps>& cEcran::MonChamps(int k) {
    const std::size_t i = indice(k);
    return poignee(champs_[i], kBitChamps + static_cast<int>(i), bloc_->champs[i]);
}
const std::shared_ptr<cTouches>& cEcran::MesTouches() { return poignee(touches_, kBitTouches, bloc_->touches); }
const std::shared_ptr<cActivationSaisie>& cEcran::MonActivationSaisie() {
    return poignee(saisie_, kBitSaisie, bloc_->saisie);
}

void cEcran::setMonAffichage(int k, std::shared_ptr<cAffichage> part) {
    const std::size_t i = indice(k);
    // From here the slot is set, and partie checks the slot before any bit, so the block copy is
    // no longer served.
    affichages_[i] = std::move(part);
    oublieBloc(static_cast<int>(i));
}
void cEcran::setMonChamps(int k, std::shared_ptr<cChamps> part) {
    const std::size_t i = indice(k);
    champs_[i] = std::move(part);
    oublieBloc(kBitChamps + static_cast<int>(i));
}
void cEcran::setMesTouches(std::shared_ptr<cTouches> part) {
    touches_ = std::move(part);
    oublieBloc(kBitTouches);
}
void cEcran::setMonActivationSaisie(std::shared_ptr<cActivationSaisie> part) {
    saisie_ = std::move(part);
    oublieBloc(kBitSaisie);
}

bool cEcran::hasMonAffichage(int k) const {
    const std::size_t i = indice(k);
    // A part counts as present when its slot is set or its dansBloc_ bit is set; a part marked
    // only in libres_ is not present yet.
    return affichages_[i] != nullptr || (dansBloc_ >> i & 1u) != 0;
}
bool cEcran::hasMonChamps(int k) const {
    const std::size_t i = indice(k);
    return champs_[i] != nullptr || (dansBloc_ >> (kBitChamps + i) & 1u) != 0;
}
bool cEcran::hasMesTouches() const { return touches_ != nullptr || (dansBloc_ >> kBitTouches & 1u) != 0; }
bool cEcran::hasMonActivationSaisie() const { return saisie_ != nullptr || (dansBloc_ >> kBitSaisie & 1u) != 0; }

std::string cEcran::lignes(int nbLignes) {
    std::string out;
    for (int k = 1; k <= nbLignes; ++k) {
        // Reaching a part through partie creates it when it is neither in its slot nor in the
        // block.
        cAffichage* const affichage = &this->affichage(k);
        cChamps* const champ = &champs(k);
        // The field text is built before the merge and may shorten the field's stored text.
        const std::string texteChamp = trame::RenvoieMessageChamps(*champ);
        const auto fusion =
            trame::FusionneLigne(affichage->sTexte, affichage->GetX(), texteChamp, champ->GetX());
        out += trame::RenvoieMessageAffichage(fusion.texte, fusion.colonne, affichage->GetY(),
                                              affichage->lTypeTexte, affichage->lFont);
    }
    return out;
}

std::string cEcran::entete() const {
    std::string out = trame::D(lBeep);
    if (iEffacement == 1) out += '0';
    return out;
}

std::string cEcran::RenvoieTrameEcran() {
    std::string out = entete();
    std::string parties = lignes(lignesEnvoyees(iTypelecteur));
    // '@' becomes a blank only in the line parts, after the merge; the key and input parts keep
    // theirs, and RenvoieMessage does not swap them at all.
    for (char& c : parties) {
        if (c == '@') c = ' ';
    }
    out += parties;
    out += touches().RenvoieMessage();
    cActivationSaisie& s = saisie();
    if (s.iMaximum > 0) out += s.RenvoieMessage();
    return out;
}

std::string cEcran::RenvoieMessage(std::int16_t iTerAdress, std::int16_t iEtat, std::int32_t lTempo,
                                   std::int16_t iSynchro) {
    std::string corps = "0";
    // Example: iSynchro 5, lTempo 30 and iEtat 1 give the body start "0005030001".
    corps += trame::N3(iSynchro);
    corps += trame::N3(lTempo);
    corps += trame::N3(iEtat);
    corps += entete();
    corps += lignes(4);
    corps += touches().RenvoieMessage();
    cActivationSaisie& s = saisie();
    if (s.iMaximum > 0) corps += s.RenvoieMessage();
    // 16-bit Or: a negative address stays negative and is no character code.
    const std::int16_t adresse = static_cast<std::int16_t>(iTerAdress | 128);
    std::string out = "W";
    out += text::chr(adresse);
    out += corps;
    return out;
}

}  // namespace ravlin::ecran
