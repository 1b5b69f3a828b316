// Writes a screen file for the window-manager test: document_essai <file.ecr> <model code>.
// Every screen of the model carries its number as a title line and the boxes take the layout
// of a new document, so a chart drawn from it shows boxes in the surface's visible part.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Graphe.h"
#include "TableModeles.h"
#include "ecran/EcrivainEcr.h"
#include "ecran/cAffichage.h"
#include "ecran/cEcran.h"

int main(int argc, char** argv)
{
    const int modele = argc == 3 ? std::atoi(argv[2]) : 0;
    const ModeleTerminal* m = TableModeles::ParCode(modele);
    if (!m) {
        std::fprintf(stderr, "usage: document_essai <file.ecr> <model code 1 to 8>\n");
        return 2;
    }
    Graphe graphe;
    graphe.DispositionNouveau(m->lignes, m->colonnes);
    graphe.EtendueBoites(modele);
    ravlin::ecran::GrapheEcr valeurs;
    valeurs.etendueBoite = graphe.EtendueBoite;
    std::vector<std::shared_ptr<ravlin::ecran::cEcran>> ecrans;
    for (int n = 1; n <= Graphe::kEcrans; ++n) {
        auto e = std::make_shared<ravlin::ecran::cEcran>();
        e->iTypelecteur = static_cast<std::int16_t>(modele);
        e->MonAffichage(1)->sTexte = "Screen " + std::to_string(n);
        ecrans.push_back(e);
        valeurs.positions.push_back({graphe.Position(n).X, graphe.Position(n).Y});
    }
    ravlin::ecran::EcrivainEcr ecrivain(ecrans, valeurs);
    if (!ecrivain.EnregistrerEcrV10(argv[1], Graphe::kEcrans, true)) {
        std::fprintf(stderr, "%s\n", ecrivain.Erreur().c_str());
        return 1;
    }
    return 0;
}
