/*
 * Keeps a fixed table of the eight terminal models in code order and looks a row up by its code,
 * returning nullptr for any code outside 1 to 8.
 */
#include "ModeleTerminal.h"

namespace {
const ModeleTerminal kModeles[] = {
    {1, "Taskora K31 RF", 4, 16, "tK31.pfo", "Taskora K31 RF"},
    {2, "Taskora K42 RF", 4, 16, "tK42.pfo", "Taskora K42 RF"},
    {3, "Taskora K43 RF", 4, 16, "tK43.pfo", "Taskora K43 RF"},
    {4, "Taskora K54 RF (24)", 8, 16, "K54.pfo", "Taskora K54 RF"},
    {5, "Taskora K54 RF (37)", 8, 16, "TK5437.pfo", "Taskora K54 RF"},
    {6, "Taskora K65 RF", 20, 16, "TK65.pfo", "Taskora K65 RF"},
    {7, "QV-K76 RF", 20, 24, "TK76.pfo", "QV-K76 Selk"},
    {8, "QV-K66 RF", 20, 20, "TK66.pfo", "QV-K66 RF"},
};
}

const ModeleTerminal* ModeleParCode(int code)
{
    if (code < 1 || code > 8)
        return nullptr;
    // Codes start at 1, so code 3 gives kModeles[2].
    return &kModeles[code - 1];
}
