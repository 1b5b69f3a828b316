// Writes the demo programs' screen files into the folder given: DemoK43.ecr and
// DemoK43_eng.ecr for the base-station demo (model 3), DemoK54.ecr and DemoK54_eng.ecr for the
// 2.4 GHz demo (model 4).
#include <filesystem>
#include <iostream>

#include "EcransDemo.h"
#include "ecran/EcrivainEcr.h"
#include "platform/files/FileSizeLimit.h"

using namespace ravlin::ecran;

namespace {
// The chart as the designer lays out a new document of the model at its default zoom: boxes
// four to a row, sized for 16 columns and the model's lines, screen 1 at the top left.
GrapheEcr GrapheDemo(int modele)
{
    const int lignes = modele >= 4 ? 8 : 4;
    GrapheEcr graphe;
    const int largeur = 143;                 // 1.2 x 6.6 x (16 + 2)
    const int hauteur = static_cast<int>(1.2 * 4 * 3 * (lignes + 1));
    for (int n = 0; n < 100; ++n)
        graphe.positions.push_back({100 + (n % 4) * largeur, 60 + (n / 4) * hauteur});
    graphe.etendueBoite = modele >= 4 ? std::array<std::int32_t, 4>{60, 60, 59, 48}
                                      : std::array<std::int32_t, 4>{60, 60, 30, 24};
    return graphe;
}
}

int main(int argc, char** argv)
{
    ravlin::platform::ignoreFileSizeLimitSignal();
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <folder>\n";
        return 2;
    }
    const std::filesystem::path dossier = argv[1];
    struct Fichier {
        const char* nom;
        int modele;
        bool anglais;
    };
    for (const Fichier f : {Fichier{"DemoK43.ecr", 3, false}, Fichier{"DemoK43_eng.ecr", 3, true},
                            Fichier{"DemoK54.ecr", 4, false}, Fichier{"DemoK54_eng.ecr", 4, true}}) {
        const EcransDocument ecrans = EcransDemo(f.modele, f.anglais);
        const GrapheEcr graphe = GrapheDemo(f.modele);
        EcrivainEcr ecrivain(ecrans, graphe);
        const std::string chemin = (dossier / f.nom).string();
        if (!ecrivain.EnregistrerEcrV10(chemin, 100, true)) {
            std::cerr << chemin << ": " << ecrivain.Erreur() << "\n";
            return 1;
        }
    }
    return 0;
}
