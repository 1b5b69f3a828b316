#include "ecran/cEcran.h"

#include "Trame.h"
#include "platform/text/BasicNumbers.h"

namespace ravlin::ecran {
namespace {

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

void cEcran::throwSubscript() { throw text::SubscriptError(); }

void cEcran::setMonAffichage(int k, std::shared_ptr<cAffichage> part) { affichages_[indice(k)] = std::move(part); }
void cEcran::setMonChamps(int k, std::shared_ptr<cChamps> part) { champs_[indice(k)] = std::move(part); }
void cEcran::setMesTouches(std::shared_ptr<cTouches> part) { touches_ = std::move(part); }
void cEcran::setMonActivationSaisie(std::shared_ptr<cActivationSaisie> part) { saisie_ = std::move(part); }
bool cEcran::hasMonAffichage(int k) const { return affichages_[indice(k)] != nullptr; }
bool cEcran::hasMonChamps(int k) const { return champs_[indice(k)] != nullptr; }

std::string cEcran::lignes(int nbLignes) {
    std::string out;
    for (int k = 1; k <= nbLignes; ++k) {
        cAffichage* const affichage = MonAffichage(k).get();
        cChamps* const champ = MonChamps(k).get();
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
    std::string out = "W";
    out += text::chr(adresse);
    out += corps;
    return out;
}

}  // namespace ravlin::ecran
