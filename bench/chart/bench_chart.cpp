// A full redraw of the chart (100 boxes of the 4-line model with their texts, and a link on
// every key of every screen, 2500 curves) next to the floor: the same surface filled with one
// colour. Argument 0: targets spread over the whole document (long curves, the worst case);
// 1: targets among the following screens, as menus lead on.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <array>
#include <string>

#include "DessinGraphe.h"
#include "Graphe.h"
#include "LiensGraphe.h"
#include "PoliceBoite.h"
#include "ecran/cTouches.h"

using ravlin::ecran::cTouches;

namespace {

struct Chart {
    QImage surface{1280, 900, QImage::Format_RGB32};
    Graphe graphe;
    PoliceBoite police;
    std::array<cTouches, Graphe::kEcrans + 1> touches{};
    std::array<std::string, 21> lignes{};
    DessinGraphe::Textes textes;
    // Kept across redraws as the chart keeps it.
    DessinGraphe::CacheTextes cache;
    LiensGraphe liens;

    explicit Chart(bool proches)
    {
        graphe.DispositionChargement(4);
        graphe.EtendueBoites(3);
        graphe.iNiveauZoom = 5;
        graphe.ZoomGraphe(1.2f, surface.width(), surface.height());
        for (int i = 1; i <= Graphe::kEcrans; ++i)
            for (int k = 0; k < 25; ++k)
                touches[static_cast<size_t>(i)].setTarget(k,
                                                          static_cast<int16_t>((i + k * (proches ? 1 : 7)) % 100 + 1));
        for (int k = 1; k <= 20; ++k)
            lignes[static_cast<size_t>(k)] =
                k <= 4 ? "LIGNE " + std::to_string(k) + " DE L'ECRAN      " : std::string(24, ' ');
        textes.ligne = [this](int ligne, int) -> const std::string& { return lignes[static_cast<size_t>(ligne)]; };
        textes.titre = "Ecran";
        textes.modele = 3;
        textes.cache = &cache;
        police.AjusterPolice(graphe, 3, 16, DessinGraphe::Mesure(surface));
        liens.ConstruireTableLiens([this](int i) -> const cTouches& { return touches[static_cast<size_t>(i)]; });
    }
};

Chart& chart(int64_t proches = 0)
{
    static Chart loin(false), pres(true);
    return proches ? pres : loin;
}

void BM_Floor_FillSurface(benchmark::State& state)
{
    Chart& c = chart();
    for (auto _ : state) {
        c.surface.fill(QColor(0, 128, 128));
        QPainter p(&c.surface);
        benchmark::DoNotOptimize(c.surface.constBits());
    }
}
BENCHMARK(BM_Floor_FillSurface)->Unit(benchmark::kMillisecond);

void BM_RedrawChart(benchmark::State& state)
{
    Chart& c = chart(state.range(0));
    const auto touches = [&c](int i) -> const cTouches& { return c.touches[static_cast<size_t>(i)]; };
    for (auto _ : state) {
        c.surface.fill(QColor(0, 128, 128));
        QPainter p(&c.surface);
        DessinGraphe::AfficherLiens(p, c.graphe, touches, DessinGraphe::kCouleurFond);
        DessinGraphe::DessinerGraphique(p, c.graphe, c.police, c.textes, 1);
        benchmark::DoNotOptimize(c.surface.constBits());
    }
}
BENCHMARK(BM_RedrawChart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The frame drawn at each move of a drag: links from the table taken at the press.
void BM_DragFrame(benchmark::State& state)
{
    Chart& c = chart(state.range(0));
    for (auto _ : state) {
        c.surface.fill(QColor(0, 128, 128));
        QPainter p(&c.surface);
        DessinGraphe::DessinerTableLiens(p, c.graphe, c.liens, DessinGraphe::kCouleurFond);
        DessinGraphe::DessinerGraphique(p, c.graphe, c.police, c.textes, 1);
        benchmark::DoNotOptimize(c.surface.constBits());
    }
}
BENCHMARK(BM_DragFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
