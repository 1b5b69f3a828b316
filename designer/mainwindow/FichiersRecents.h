#pragma once
#include <array>
#include <string>

// The four recent files, most recent first; "" for an empty place.
using ListeRecents = std::array<std::string, 4>;

// Open: an unlisted path goes first and the last entry drops out; a listed one keeps the order.
void RecentApresOuverture(ListeRecents& liste, const std::string& chemin);
// Save: the path moves (or goes) first; entries after its old place keep theirs.
void RecentApresEnregistrement(ListeRecents& liste, const std::string& chemin);

// Names of the two backup copies of a document: beside it, from its file name with the last
// extension dropped.
struct NomsSauvegarde {
    std::string precedent;   // <folder>/<stem>.bak
    std::string autoSave;    // <folder>/<stem>(AutoSave).bak
};
NomsSauvegarde NomsSauvegardePour(const std::string& chemin);
