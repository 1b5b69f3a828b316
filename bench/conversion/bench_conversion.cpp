// The rewriting model conversions on a full 100-screen 20x24 document, side by side with
// reading that document's version-10 file; the aim is a conversion no slower than the read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <span>
#include <string>

#include "ConversionModele.h"
#include "ecran/EcrivainEcr.h"
#include "ecran/cStockage.h"

using namespace ravlin::ecran;

namespace {

// Stands in for the conversion's host. Redraw, zoom and refresh calls do nothing, and the surface
// is a fixed 1200 by 900, so the timing covers only the rewrite of the document.
class HoteMuet : public HoteConversion {
public:
    void RedessinGraphe(bool) override {}
    int LargeurSurface() const override { return 1200; }
    int HauteurSurface() const override { return 900; }
    void ApresZoom(int) override {}
    void RafraichissementFinal() override {}
};

// Every line and field filled past 16 columns, an input zone past them too, every key linked.
void remplit(EtatGenerateur& etat, Graphe& g)
{
    // Model 7 is the source model that every conversion below names in Convertir(7, nouveau).
    etat.FixeModele(7);
    for (int i = 1; i <= 100; ++i) {
        cEcran& e = etat.Ecran(i);
        e.iTypelecteur = 7;
        for (int k = 1; k <= 25; ++k) {
            auto& l = *e.MonAffichage(k);
            // The text is 20 to 24 characters of one letter, placed at column k % 5. For example,
            // k = 1 gives 23 'B's from column 1, reaching column 24.
            l.sTexte = std::string(static_cast<size_t>(24 - k % 5), static_cast<char>('A' + k));
            l.SetX(k % 5);
            l.lTypeTexte = 1;
            auto& c = *e.MonChamps(k);
            // The field starts at column 10 to 17 and is 6 long, so for k % 8 above 0 it ends past
            // column 16.
            c.SetX(10 + k % 8);
            c.SetLongueur(6);
        }
        auto& s = *e.MonActivationSaisie();
        s.SetY(i % 20);
        s.SetX(i % 24);
        s.iMinimum = 2;
        s.iMaximum = 30;
        for (int k = 0; k < cTouches::kNbTouches; ++k) {
            e.MesTouches()->setFlag(k, 1);
            // The target 1 + (i + k) % 100 always stays within screens 1 to 100. For example, i =
            // 100 and k = 0 gives 1.
            e.MesTouches()->setTarget(k, static_cast<int16_t>(1 + (i + k) % 100));
        }
    }
    g.DispositionNouveau(20, 24);
    g.EtendueBoites(7);
    g.FixeNiveau(Graphe::kNiveauDefaut);
}

const std::string& fichier()
{
    // The file is built on the first call only and shared by every benchmark in the process. Its
    // temporary directory is not removed.
    static const std::string chemin = [] {
        char modele[] = "/tmp/bench_conversionXXXXXX";
        if (mkdtemp(modele) == nullptr)
            abort();
        EtatGenerateur etat;
        Graphe g;
        remplit(etat, g);
        const std::string p = std::string(modele) + "/k76.ecr";
        GrapheEcr graphe;
        graphe.etendueBoite = g.EtendueBoite;
        for (int n = 1; n <= 100; ++n)
            graphe.positions.push_back({g.Position(n).X, g.Position(n).Y});
        // Screens are used from index 1, so element 0 of Ecrans() is skipped. The same offset
        // appears in lit.
        if (!EcrivainEcr(std::span(etat.Ecrans()).subspan(1), graphe).EnregistrerEcrV10(p, 100, true))
            abort();
        return p;
    }();
    return chemin;
}

struct Document {
    EtatGenerateur etat;
    Graphe graphe;
    // Six values per screen for 100 screens. lit takes each screen's position from the first two
    // of its six.
    std::array<int32_t, 600> donnees{};
    // Any message from the reader aborts the run, so a benchmark never times a read that reported
    // a problem.
    cStockage lecteur{[](const LibraryMessage&) { abort(); }};

    void lit()
    {
        if (lecteur.LireFichier(fichier(), std::span(etat.Ecrans().data() + 1, 100), donnees) != cStockage::kLu)
            abort();
        for (int i = 1; i <= 100; ++i)
            Graphe::FixePoint(graphe.Position(i), donnees[6 * (i - 1)], donnees[6 * (i - 1) + 1]);
        graphe.EtendueBoites(7);
        graphe.FixeNiveau(Graphe::kNiveauDefaut);
    }
};

void BM_LireFichier_K76Document(benchmark::State& state)
{
    Document d;
    // The first read is untimed, so the timed reads fill screens that already exist.
    d.lit();
    for (auto _ : state) {
        d.lit();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LireFichier_K76Document);

// Each iteration converts the document as read from the file; the read is not timed.
void conversion(benchmark::State& state, int nouveau)
{
    Document d;
    HoteMuet hote;
    for (auto _ : state) {
        // Each iteration rereads the file with timing paused, so every conversion starts from the
        // file's contents rather than the previous result.
        state.PauseTiming();
        d.lit();
        d.etat.FixeModele(nouveau);
        state.ResumeTiming();
        if (!ConversionModele(d.etat, d.graphe, hote).Convertir(7, nouveau))
            abort();
        benchmark::ClobberMemory();
    }
}

// The argument is the target model, converted from 7.
void BM_Convertir20x24Vers20Lignes_To20x16(benchmark::State& state) { conversion(state, 6); }
void BM_Convertir20x24Vers8x16(benchmark::State& state) { conversion(state, 4); }
void BM_Convertir20x24Vers4x16(benchmark::State& state) { conversion(state, 3); }
BENCHMARK(BM_Convertir20x24Vers20Lignes_To20x16);
BENCHMARK(BM_Convertir20x24Vers8x16);
BENCHMARK(BM_Convertir20x24Vers4x16);

}  // namespace

BENCHMARK_MAIN();
