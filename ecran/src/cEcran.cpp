#include "ecran/cEcran.h"

#include "Trame.h"
#include "platform/text/BasicNumbers.h"

namespace ravlin::ecran {
namespace {

std::size_t indice(int k) {
    if (k < 1 || k > cEcran::kNbLignes) throw text::SubscriptError();
    return static_cast<std::size_t>(k - 1);
}

template <typename T>
const std::shared_ptr<T>& creeSiVide(std::shared_ptr<T>& part) {
    if (!part) part = std::make_shared<T>();
    return part;
}

// How many display lines a frame carries for a model code.
int lignesEnvoyees(std::int16_t typeLecteur) {
    if (typeLecteur > 5) return 20;
    if (typeLecteur > 3) return 8;
    return 4;
}

}  // namespace

cEcran::cEcran() {
    for (int k = 1; k <= kNbLignes; ++k) MonAffichage(k)->SetY(k - 1);
    for (int k = 1; k <= kNbLignes; ++k) MonChamps(k)->SetY(k - 1);
}

cEcran::~cEcran() {
    for (auto& p : affichages_) p.reset();
    for (auto& p : champs_) p.reset();
    touches_.reset();
    saisie_.reset();
}

const std::shared_ptr<cAffichage>& cEcran::MonAffichage(int k) { return creeSiVide(affichages_[indice(k)]); }
void cEcran::setMonAffichage(int k, std::shared_ptr<cAffichage> part) { affichages_[indice(k)] = std::move(part); }
const std::shared_ptr<cChamps>& cEcran::MonChamps(int k) { return creeSiVide(champs_[indice(k)]); }
void cEcran::setMonChamps(int k, std::shared_ptr<cChamps> part) { champs_[indice(k)] = std::move(part); }
const std::shared_ptr<cTouches>& cEcran::MesTouches() { return creeSiVide(touches_); }
void cEcran::setMesTouches(std::shared_ptr<cTouches> part) { touches_ = std::move(part); }
const std::shared_ptr<cActivationSaisie>& cEcran::MonActivationSaisie() { return creeSiVide(saisie_); }
void cEcran::setMonActivationSaisie(std::shared_ptr<cActivationSaisie> part) { saisie_ = std::move(part); }
bool cEcran::hasMonAffichage(int k) const { return affichages_[indice(k)] != nullptr; }
bool cEcran::hasMonChamps(int k) const { return champs_[indice(k)] != nullptr; }

std::string cEcran::lignes(int nbLignes) {
    std::string out;
    for (int k = 1; k <= nbLignes; ++k) {
        // Hold both parts: the field is cut in place, and neither may vanish meanwhile.
        const std::shared_ptr<cAffichage> affichage = MonAffichage(k);
        const std::shared_ptr<cChamps> champ = MonChamps(k);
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
    for (char& c : parties) {
        if (c == '@') c = ' ';
    }
    out += parties;
    out += MesTouches()->RenvoieMessage();
    const std::shared_ptr<cActivationSaisie> saisie = MonActivationSaisie();
    if (saisie->iMaximum > 0) out += saisie->RenvoieMessage();
    return out;
}

std::string cEcran::RenvoieMessage(std::int16_t iTerAdress, std::int16_t iEtat, std::int32_t lTempo,
                                   std::int16_t iSynchro) {
    std::string corps = "0";
    corps += trame::N3(iSynchro);
    corps += trame::N3(lTempo);
    corps += trame::N3(iEtat);
    corps += entete();
    corps += lignes(4);
    corps += MesTouches()->RenvoieMessage();
    const std::shared_ptr<cActivationSaisie> saisie = MonActivationSaisie();
    if (saisie->iMaximum > 0) corps += saisie->RenvoieMessage();
    // 16-bit Or: a negative address stays negative and is no character code.
    const std::int16_t adresse = static_cast<std::int16_t>(iTerAdress | 128);
    return "W" + text::chr(adresse) + corps;
}

}  // namespace ravlin::ecran
