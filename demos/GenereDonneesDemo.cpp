// Writes the demo programs' screen files into the folder given: DemoK43.ecr and
// DemoK43_eng.ecr for the base-station demo (model 3), DemoK54.ecr and DemoK54_eng.ecr for the
// 2.4 GHz demo (model 4).
#include <filesystem>
#include <iostream>

#include "EcransDemo.h"
#include "ecran/EcrivainEcr.h"

using namespace ravlin::ecran;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <folder>\n";
        return 2;
    }
    const std::filesystem::path dossier = argv[1];
    GrapheEcr graphe;
    // Boxes in rows of ten, as a fresh document lays them out roughly.
    for (int n = 0; n < 100; ++n)
        graphe.positions.push_back({200 + (n % 10) * 1200, 200 + (n / 10) * 900});
    graphe.etendueBoite = {0, 0, 1000, 700};
    struct Fichier {
        const char* nom;
        int modele;
        bool anglais;
    };
    for (const Fichier f : {Fichier{"DemoK43.ecr", 3, false}, Fichier{"DemoK43_eng.ecr", 3, true},
                            Fichier{"DemoK54.ecr", 4, false}, Fichier{"DemoK54_eng.ecr", 4, true}}) {
        const EcransDocument ecrans = EcransDemo(f.modele, f.anglais);
        EcrivainEcr ecrivain(ecrans, graphe);
        const std::string chemin = (dossier / f.nom).string();
        if (!ecrivain.EnregistrerEcrV10(chemin, 100, true)) {
            std::cerr << chemin << ": " << ecrivain.Erreur() << "\n";
            return 1;
        }
    }
    return 0;
}
