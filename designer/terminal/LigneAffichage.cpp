#include "LigneAffichage.h"

#include <algorithm>

#include "ecran/Texte.h"

uint32_t LigneAffichage::Couleur(int position) const
{
    if (position < 0 || position >= Longueur())
        return couleurSaisie_;
    return couleurs_[static_cast<size_t>(position)];
}

void LigneAffichage::Selectionne(int debut, int longueur)
{
    debut_ = std::clamp(debut, 0, Longueur());
    longueur_ = std::clamp(longueur, 0, Longueur() - debut_);
    ancre_ = debut_;
}

uint32_t LigneAffichage::CouleurSelection() const
{
    if (longueur_ > 0)
        return couleurs_[static_cast<size_t>(debut_)];
    return couleurSaisie_;
}

void LigneAffichage::FixeCouleurSelection(uint32_t couleur)
{
    for (int p = debut_; p < debut_ + longueur_; ++p)
        couleurs_[static_cast<size_t>(p)] = couleur;
    couleurSaisie_ = couleur;
}

std::string LigneAffichage::TexteSelectionne() const
{
    return texte_.substr(static_cast<size_t>(debut_), static_cast<size_t>(longueur_));
}

void LigneAffichage::RemplaceSelection(const std::string& texte)
{
    const auto d = static_cast<size_t>(debut_);
    texte_.replace(d, static_cast<size_t>(longueur_), texte);
    couleurs_.erase(couleurs_.begin() + debut_, couleurs_.begin() + debut_ + longueur_);
    couleurs_.insert(couleurs_.begin() + debut_, texte.size(), couleurSaisie_);
    if (Longueur() > longueurMax_) {
        texte_.resize(static_cast<size_t>(longueurMax_));
        couleurs_.resize(static_cast<size_t>(longueurMax_));
    }
    Selectionne(debut_ + static_cast<int>(texte.size()), 0);
}

void LigneAffichage::FixeTexte(const std::string& texte, uint32_t couleur)
{
    texte_ = texte.substr(0, static_cast<size_t>(longueurMax_));
    couleurs_.assign(texte_.size(), couleur);
    couleurSaisie_ = couleur;
    Selectionne(0, 0);
}

void LigneAffichage::FixeLongueurMax(int n)
{
    longueurMax_ = std::max(0, n);
}

void LigneAffichage::FixeMarque(bool marquee)
{
    tag_.assign(1, marquee ? '1' : '0');
    fond_ = marquee ? kFondMarque : kFond;
}

void LigneAffichage::Tape(int code, uint32_t stylo)
{
    FixeCouleurSelection(stylo);
    if (code == ' ' && stylo == kRouge)
        code = '@';
    else if (code == ' ' && stylo == kBleu)
        code = '#';
    const std::string un(1, static_cast<char>(code));
    code = static_cast<unsigned char>(ravlin::ecran::EnleveAccents(un)[0]);
    if (code == 8) {
        if (longueur_ == 0 && debut_ > 0)
            Selectionne(debut_ - 1, 1);
        RemplaceSelection("");
        return;
    }
    // Other control codes insert nothing, as in an edit box.
    if (code < 32)
        return;
    if (Longueur() - longueur_ + 1 > longueurMax_)
        return;
    RemplaceSelection(std::string(1, static_cast<char>(code)));
}

void LigneAffichage::Supprime()
{
    if (longueur_ == 0)
        Selectionne(debut_, 1);
    RemplaceSelection("");
}

void LigneAffichage::DeplaceCurseur(int position, bool etendre)
{
    position = std::clamp(position, 0, Longueur());
    if (!etendre || longueur_ == 0)
        ancre_ = etendre ? debut_ : position;
    const int ancre = ancre_;
    Selectionne(std::min(ancre, position), std::abs(position - ancre));
    ancre_ = ancre;
}

std::string LigneAffichage::RenvoieTexte(uint32_t couleur, int& debut)
{
    debut = -1;
    std::string resultat;
    for (int p = 0; p < Longueur(); ++p)
        if (couleurs_[static_cast<size_t>(p)] == couleur) {
            debut = p;
            break;
        }
    if (debut >= 0) {
        int dernier = debut;
        if (couleur != kNoir) {
            while (dernier + 1 < Longueur() && couleurs_[static_cast<size_t>(dernier + 1)] == couleur)
                ++dernier;
        } else {
            for (int p = debut; p < Longueur(); ++p)
                if (couleurs_[static_cast<size_t>(p)] == couleur)
                    dernier = p;
        }
        for (int p = debut; p <= dernier; ++p)
            resultat += couleurs_[static_cast<size_t>(p)] == couleur ? texte_[static_cast<size_t>(p)] : ' ';
    }
    Selectionne(0, 0);
    return resultat;
}

void LigneAffichage::EcritTexte(uint32_t couleur, int colonne, const std::string& texte)
{
    if (!texte.empty() && colonne >= 0) {
        Selectionne(colonne, static_cast<int>(texte.size()));
        FixeCouleurSelection(couleur);
        RemplaceSelection(texte);
    }
    Selectionne(0, 0);
}

void LigneAffichage::SupprimeEspacesFin()
{
    const int debut = debut_, longueur = longueur_;
    while (!texte_.empty() && texte_.back() == ' ') {
        texte_.pop_back();
        couleurs_.pop_back();
    }
    Selectionne(debut, longueur);
}

void LigneAffichage::AppliquerCouleur(uint32_t stylo, int derniereColonne)
{
    FixeCouleurSelection(stylo);
    const int debut = debut_;
    const char remplissage = stylo == kBleu ? '#' : stylo == kRouge ? '-' : 0;
    if (remplissage) {
        if (debut == derniereColonne)
            RemplaceSelection(std::string(1, remplissage));
        else if (longueur_ > 0)
            RemplaceSelection(std::string(static_cast<size_t>(longueur_), remplissage));
    }
    Selectionne(0, 0);
    Selectionne(debut, 0);
}

std::string LigneAffichage::RenvoieCaractere(uint32_t couleur, int colonne) const
{
    if (colonne < 0 || colonne >= Longueur() || couleurs_[static_cast<size_t>(colonne)] != couleur)
        return {};
    return texte_.substr(static_cast<size_t>(colonne), 1);
}
