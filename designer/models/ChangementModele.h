#pragma once
#include <functional>
#include <string>

class EtatGenerateur;

// The change of the document's terminal model: confirmation when the display shrinks, the
// picture checked before anything changes, the terminal window committed once under the old
// model, the model values set, the document converted and stamped, then the window laid out
// again on the current screen.
class ChangementModele {
public:
    // What the change needs of the windows; the main window supplies them.
    struct Services {
        // The shrink question; true on OK.
        std::function<bool()> confirmer;
        // A message with only an OK button (UTF-8).
        std::function<void(const std::string& texte)> message;
        // Reads and decodes the picture, kept aside until poserImage; false when it cannot.
        std::function<bool(const std::string& chemin)> prepareImage;
        // Writes the terminal window into the current screen.
        std::function<void()> valideLecteur;
        std::function<void()> zoomParDefaut;
        // Puts the prepared picture in, shows the window, lays it out for the model, and shows
        // the current screen on it.
        std::function<void(int code)> afficheLecteur;
        // Modified flag, caption, model label in the status bar, "Valider" disabled.
        std::function<void(const std::string& libelle)> marqueModifie;
    };

    ChangementModele(EtatGenerateur& etat, Services services);

    // Rewrites the document for the new model: called only when the display size changes,
    // once the model values already hold the new model. false refuses the change: the
    // previous model values come back. Empty: nothing is converted.
    std::function<bool(int iModelePrecedent, int iModeleNouveau)> convertirModele;

    // Changes to model `code`. With `depuisMenu` false (Open, Load) the window is not
    // committed first, since it already shows the document as read. True when it went through.
    bool Change(int code, bool depuisMenu = true);

private:
    EtatGenerateur& etat_;
    Services services_;
};
