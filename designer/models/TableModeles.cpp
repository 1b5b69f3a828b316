/*
 * Holds the eight terminal models in code order and answers questions about a code: its row, its
 * display class, its line count, and whether a change of model shrinks the display. Each lookup
 * treats a code outside 1 to 8 as unknown.
 */
#include "TableModeles.h"

#include <cstddef>

namespace {
// Rows must stay in code order, because ParCode finds a row at index code - 1.
const std::array<ModeleTerminal, TableModeles::kNbModeles> kModeles = {{
    {1, "mK31", "Taskora K31 RF", 4, 16, "tK31.pfo", "Taskora K31 RF"},
    {2, "mK42", "Taskora K42 RF", 4, 16, "tK42.pfo", "Taskora K42 RF"},
    {3, "mK43", "Taskora K43 RF", 4, 16, "tK43.pfo", "Taskora K43 RF"},
    {4, "mK54", "Taskora K54 RF (24)", 8, 16, "K54.pfo", "Taskora K54 RF"},
    {5, "mK5437", "Taskora K54 RF (37)", 8, 16, "TK5437.pfo", "Taskora K54 RF"},
    {6, "mK65", "Taskora K65 RF", 20, 16, "TK65.pfo", "Taskora K65 RF"},
    {7, "mK76", "QV-K76 RF", 20, 24, "TK76.pfo", "QV-K76 Selk"},
    {8, "mK66", "QV-K66 RF", 20, 20, "TK66.pfo", "QV-K66 RF"},
}};
}

const std::array<ModeleTerminal, TableModeles::kNbModeles>& TableModeles::Modeles()
{
    return kModeles;
}

const ModeleTerminal* TableModeles::ParCode(int code)
{
    if (code < 1 || code > kNbModeles)
        return nullptr;
    return &kModeles[static_cast<std::size_t>(code - 1)];
}

const ModeleTerminal* ModeleParCode(int code)
{
    return TableModeles::ParCode(code);
}

ClasseAffichage TableModeles::Classe(int code)
{
    switch (code) {
    case 1: case 2: case 3: return ClasseAffichage::L4x16;
    case 4: case 5: return ClasseAffichage::L8x16;
    case 6: return ClasseAffichage::L20x16;
    case 7: return ClasseAffichage::L20x24;
    case 8: return ClasseAffichage::L20x20;
    default: return ClasseAffichage::Aucune;
    }
}

int TableModeles::LignesAffichees(int code)
{
    const ModeleTerminal* m = ParCode(code);
    return m ? m->lignes : 0;
}

bool TableModeles::ConfirmationRequise(int nouveau, int precedent)
{
    if (precedent < 1 || precedent > kNbModeles)
        return false;
    // Only a display with fewer lines or columns asks. 6 asks when coming from 7 or 8 (20 x 16 is
    // narrower), 8 asks only when coming from 7 (24 to 20 columns), and 7, the widest, never asks.
    switch (nouveau) {
    case 1: case 2: case 3: return precedent > 3;
    case 4: case 5: return precedent > 5;
    case 6: return precedent > 6;
    case 8: return precedent == 7;
    default: return false;
    }
}
