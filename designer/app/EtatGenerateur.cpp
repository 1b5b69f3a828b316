/*
 * Holds the designer's shared state: screens are created lazily in a fixed array of shared
 * pointers, and the screen and display-line accessors check their indices.
 */
#include "EtatGenerateur.h"

#include <stdexcept>

#include "TableModeles.h"
#include "ecran/cEcran.h"

EtatGenerateur::EtatGenerateur() = default;
EtatGenerateur::~EtatGenerateur() = default;

cEcran& EtatGenerateur::Ecran(int i)
{
    // at() throws for i above 100 or for a negative i, which the cast makes huge; index 0 passes
    // at() and is refused by the next check.
    auto& e = ecrans_.at(static_cast<size_t>(i));
    if (i < 1)
        throw std::out_of_range("screen number");
    if (!e)
        e = std::make_shared<cEcran>();
    return *e;
}

bool EtatGenerateur::EcranExiste(int i) const
{
    return i >= 1 && i <= kEcrans && ecrans_[static_cast<size_t>(i)] != nullptr;
}

void EtatGenerateur::LibereEcran(int i)
{
    if (i >= 1 && i <= kEcrans)
        ecrans_[static_cast<size_t>(i)].reset();
}

void EtatGenerateur::FixeModele(int code)
{
    const ModeleTerminal* m = ModeleParCode(code);
    // An unknown code leaves every model field unchanged.
    if (!m)
        return;
    iModele = static_cast<int16_t>(code);
    iModelePrecedent = static_cast<int16_t>(code);
    iNbLignesModele = static_cast<int16_t>(m->lignes);
    iNbColonnesModele = static_cast<int16_t>(m->colonnes);
}

std::string& EtatGenerateur::LigneAffichee(int ligne, int ecran)
{
    return LignesAffichees.at(static_cast<size_t>(ligne)).at(static_cast<size_t>(ecran));
}
