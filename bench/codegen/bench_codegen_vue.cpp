// The time the code pane takes to show the worst-case Transition procedure: the store copied into
// the pane's model, the view laid out and its first screenful drawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>

#include "DocumentBanc.h"
#include "VuePaneCode.h"

namespace {
void BM_VuePaneCode_ShowWorstCase(benchmark::State& state)
{
    EtatGenerateur etat;
    const PaneCode store = ProcedureOuverte(etat, 100);
    VuePaneCode vue;
    vue.resize(800, 600);
    vue.show();
    QImage image(vue.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        vue.Modele() = store;
        vue.DebutTexte();
        vue.Actualise();
        vue.viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["lines"] = static_cast<double>(store.NombreLignes());
}
BENCHMARK(BM_VuePaneCode_ShowWorstCase)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
