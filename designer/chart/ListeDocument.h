#pragma once
#include <functional>
#include <string>
#include <vector>

namespace ravlin::ecran {
class cTouches;
}

// The lines of the document printed as text: a header, then each screen with its display
// lines and its usable keys. Texts are Windows-1252.
class ListeDocument {
public:
    struct Source {
        std::function<std::string(int numero)> texte;                  // language text
        std::function<std::string(int ecran, int ligne)> ligne;        // composed line, 24 characters
        std::function<const ravlin::ecran::cTouches&(int ecran)> touches;
        int lignesModele = 4;
        std::string fichier;
        std::string date;
        std::string heure;
    };

    static const std::string kRegle;  // 51 asterisks

    static std::vector<std::string> Lignes(const Source& source);
    // The header above the printed chart.
    static std::vector<std::string> EnteteGraphe(const Source& source);
    // A screen is listed when a line of the model shows text or a key is usable.
    static bool EcranListe(const Source& source, int ecran);
};
