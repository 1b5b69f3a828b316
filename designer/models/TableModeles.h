#pragma once
#include <array>

#include "ModeleTerminal.h"

// Display sizes between which a document has to be converted.
enum class ClasseAffichage { Aucune, L4x16, L8x16, L20x16, L20x24, L20x20 };

// The terminal models the designer knows, in code order.
class TableModeles {
public:
    static constexpr int kNbModeles = 8;
    // The scanner picture belongs to no model.
    static constexpr const char* kImageScanner = "Gorvath.pfo";

    static const std::array<ModeleTerminal, kNbModeles>& Modeles();
    static const ModeleTerminal* ParCode(int code);
    // Aucune for a code outside 1 to 8.
    static ClasseAffichage Classe(int code);
    // Display lines drawn and read for a model code: 4, 8, 20, or 0 for an unknown code.
    static int LignesAffichees(int code);
    // Whether a change from `precedent` to `nouveau` shrinks the display and is asked first.
    // A previous code outside 1 to 8 asks nothing.
    static bool ConfirmationRequise(int nouveau, int precedent);
};
