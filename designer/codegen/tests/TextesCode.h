#pragma once
#include <functional>
#include <string>
#include <vector>

#include "../../app/tests/DossierTemporaire.h"
#include "EtatGenerateur.h"
#include "IProgression.h"

// A language table whose text n names its number: "'T<n>" for odd n (a comment line of the
// generated source), "T<n>" for even n.
inline void TextesNumerotes(TexteLangue& t)
{
    for (int n = 0; n < TexteLangue::kNombre; ++n)
        t.Definir(n, (n % 2 ? "'T" : "T") + std::to_string(n));
}

// Records what a run tells the progress window: Affiche as its value 0, Masque as -1.
struct ProgressionEspion : IProgression {
    std::vector<int> valeurs;
    int affichages = 0;
    std::function<void(int)> pendant;  // called with each value, to act during a run
    void Affiche(int maximum) override
    {
        ++affichages;
        maximumAffiche = maximum;
        valeurs.push_back(0);
    }
    void Valeur(int n) override
    {
        valeurs.push_back(n);
        if (pendant)
            pendant(n);
    }
    void Masque() override { valeurs.push_back(-1); }
    int maximumAffiche = 0;
};

// The values one build gives: 0, 1, 1 and 1 for screens 1 and 2, the screen number for 3 to
// 90, 90 for 91 to 100, then 100 before the window is hidden.
inline std::vector<int> ValeursAttendues()
{
    std::vector<int> v{0, 1, 1, 1};
    for (int i = 3; i <= 100; ++i)
        v.push_back(i <= 90 ? i : 90);
    v.push_back(100);
    v.push_back(-1);
    return v;
}
