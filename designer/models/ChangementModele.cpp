/*
 * Runs a model change in a fixed order: look the model up, ask for confirmation when TableModeles
 * requires it, check and prepare the picture, commit the old window, set the model values, convert
 * when the display class differs, then stamp every screen and refresh. Returns before
 * valideLecteur leave the document as it was. A failed conversion puts the four model fields back.
 */
#include "ChangementModele.h"

#include <filesystem>

#include "EtatGenerateur.h"
#include "TableModeles.h"
#include "ecran/cEcran.h"

ChangementModele::ChangementModele(EtatGenerateur& etat, Services services)
    : etat_(etat), services_(std::move(services))
{
}

bool ChangementModele::Change(int code, bool depuisMenu)
{
    const ModeleTerminal* modele = TableModeles::ParCode(code);
    if (!modele)
        return false;
    const int precedent = etat_.iModelePrecedent;
    const bool francais = etat_.sLangue == "French";

    // Whenever confirmation is required, a missing confirmer callback refuses the change just as a
    // No answer does.
    if (TableModeles::ConfirmationRequise(code, precedent) && !(services_.confirmer && services_.confirmer()))
        return false;

    const std::string chemin = (etat_.DossierProgramme / modele->image).string();
    std::error_code ec;
    // With the error_code overload, a filesystem error does not throw; it returns false and is
    // reported as a missing file.
    if (!std::filesystem::is_regular_file(chemin, ec)) {
        if (services_.message)
            services_.message("The file " + chemin + " could not be found");
        return false;
    }
    if (services_.prepareImage && !services_.prepareImage(chemin)) {
        if (services_.message)
            services_.message(francais ? "Le fichier " + chemin + " n'est pas une image lisible"
                                       : "The file " + chemin + " is not a readable picture");
        return false;
    }

    // What was typed on the window belongs to the old model's screen: it is written back once,
    // before the model values change, and never again during the change.
    if (depuisMenu && services_.valideLecteur)
        services_.valideLecteur();
    if (services_.zoomParDefaut)
        services_.zoomParDefaut();

    // Holds the four model fields that are written back below if the conversion is refused.
    const int16_t avant[] = {etat_.iModele, etat_.iModelePrecedent, etat_.iNbLignesModele, etat_.iNbColonnesModele};
    etat_.FixeModele(code);
    // Conversion runs only when the previous model had a display class and that class differs from
    // the new one. If convertirModele is empty, the change goes through unconverted.
    const ClasseAffichage de = TableModeles::Classe(precedent);
    if (de != ClasseAffichage::Aucune && de != TableModeles::Classe(code) && convertirModele &&
        !convertirModele(precedent, code)) {
        etat_.iModele = avant[0];
        etat_.iModelePrecedent = avant[1];
        etat_.iNbLignesModele = avant[2];
        etat_.iNbColonnesModele = avant[3];
        if (services_.message)
            services_.message(francais ? "Le document n'a pas pu être converti pour ce terminal."
                                       : "The document could not be converted for this terminal.");
        return false;
    }

    // Screens are numbered from 1 to kEcrans, so the bound is inclusive.
    for (int i = 1; i <= EtatGenerateur::kEcrans; ++i)
        etat_.Ecran(i).iTypelecteur = static_cast<int16_t>(code);
    // Designs for the 2.4 GHz family are always saved in the newer format.
    if (code >= 4)
        etat_.iFormatChoisi = 1;
    if (services_.afficheLecteur)
        services_.afficheLecteur(code);
    if (services_.marqueModifie)
        services_.marqueModifie(modele->libelle);
    return true;
}
