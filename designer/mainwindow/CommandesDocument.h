#pragma once
#include <cstdint>
#include <string>

class EtatGenerateur;
class Generateur;

namespace ravlin::platform {
class Dialogs;
class Settings;
}

// The document commands of the main window: New, Open, Save, Save As, the recent files, the
// previous-file backup and the autosave. The window keeps the document's name, the recent list
// and the chart; these routines work on them through it.
class CommandesDocument {
public:
    static constexpr const char* kSectionRecents = "Sauvegarde Ancien Noms";

    CommandesDocument(Generateur& fenetre, EtatGenerateur& etat, ravlin::platform::Dialogs& dialogues,
                      const ravlin::platform::Settings& reglages);

    void Nouveau();
    void Ouvrir();
    void OuvrirRecent(int index);
    void Ecrire();
    void EnregistrerSous();
    // One tick of the 60-second timer: every fifth one autosaves a named document.
    void TopMinuterie();
    void ChargerRecents();

    bool OuvrirDocument(const std::string& sNom);
    int VerifierFichierEcr(const std::string& sNom, int32_t& lVersion, int32_t& lNombre);
    // True when the document was written (Save As included); false when cancelled or failed.
    bool EnregistrerDocument(bool bSousNom, bool bAutoSave);
    // The toolbar's "Save" and the Yes of the save question.
    bool EnregistrerCourant();
    // Asks whether to save a modified document; false when the command must stop.
    bool QuestionEnregistrer();

private:
    void metAJourRecents();
    void enregistreRecents();
    bool ecritFichier(const std::string& chemin, bool version9, bool quiet);

    Generateur& f_;
    EtatGenerateur& etat_;
    ravlin::platform::Dialogs& dialogues_;
    const ravlin::platform::Settings& reglages_;
};
