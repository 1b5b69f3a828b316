#pragma once
#include <cstddef>
#include <string>

namespace ravlin::ecran {

// A file written beside its final name and renamed into place on success, so a failed write
// never damages the file that was there. The temporary file is removed on every failure path.
class FichierAtomique {
public:
    FichierAtomique() = default;
    ~FichierAtomique();
    FichierAtomique(const FichierAtomique&) = delete;
    FichierAtomique& operator=(const FichierAtomique&) = delete;

    bool Ouvre(const std::string& chemin);
    bool Ecrit(const void* donnees, size_t taille);
    // Flushes, closes and renames over the final name.
    bool Valide();
    // Drops the temporary file (also done by the destructor when not validated).
    void Abandonne();

    const std::string& Erreur() const { return erreur_; }

private:
    bool echec(const std::string& quoi);

    std::string chemin_;
    std::string temporaire_;
    int fd_ = -1;
    std::string erreur_;
};

}  // namespace ravlin::ecran
