#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class EtatGenerateur;
class FormTrame;

namespace ravlin::platform {
class Dialogs;
}

// Commands on the current screen: the key groups, the frame viewer with its trame.txt log and
// the coordinate listing of the display items.
class CommandesEcran {
public:
    struct Liens {
        std::function<int()> ecranCourant;
        std::function<void(int)> transfertTerminalVersDonnees;
        std::function<void(int)> transfertDonneesVersTerminal;
        std::function<void()> marqueModifie;
    };

    CommandesEcran(EtatGenerateur& etat, ravlin::platform::Dialogs& dialogues, Liens liens);
    ~CommandesEcran();

    // Sets (valeur 1) or clears (0) the enable flags of keys premier to dernier (key-table order)
    // of the current screen.
    void GroupeTouches(int premier, int dernier, int16_t valeur);

    void Menu_trame_ecran_Click();
    void mCoordY_Click();

    FormTrame& Trame();
    std::filesystem::path FichierTrame() const;

    // The lines that the two commands add, CR LF first.
    static std::string LignesTrame(const std::string& trame, const std::string& message);
    static std::string ListeCoordonnees(const std::array<int32_t, 20>& rangs);

private:
    EtatGenerateur& etat_;
    ravlin::platform::Dialogs& dialogues_;
    Liens liens_;
    std::unique_ptr<FormTrame> trame_;
};
