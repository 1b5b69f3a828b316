/*
 * Keeps the four-entry recent list in order after an open or a save, and derives a document's two
 * backup names in its own folder.
 */
#include "FichiersRecents.h"

#include <filesystem>

void RecentApresOuverture(ListeRecents& liste, const std::string& chemin)
{
    for (const auto& f : liste)
        if (f == chemin)
            return;
    // Copying from the end down drops the fourth entry: [a,b,c,d] opened with e becomes [e,a,b,c].
    for (size_t i = liste.size() - 1; i > 0; --i)
        liste[i] = liste[i - 1];
    liste[0] = chemin;
}

void RecentApresEnregistrement(ListeRecents& liste, const std::string& chemin)
{
    // An unlisted path starts from the last place, so that entry drops out; a path found at index
    // 2 only shifts entries 0 and 1 down.
    size_t k = liste.size() - 1;
    for (size_t i = 0; i < liste.size(); ++i)
        if (liste[i] == chemin) {
            k = i;
            break;
        }
    for (size_t i = k; i > 0; --i)
        liste[i] = liste[i - 1];
    liste[0] = chemin;
}

NomsSauvegarde NomsSauvegardePour(const std::string& chemin)
{
    const std::filesystem::path p(chemin);
    const std::string stem = p.stem().string();
    const auto dossier = p.parent_path();
    return {(dossier / (stem + ".bak")).string(), (dossier / (stem + "(AutoSave).bak")).string()};
}
