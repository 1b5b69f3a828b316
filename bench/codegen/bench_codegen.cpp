// Building and colouring the Transition procedure of the worst-case document (all 25 keys of all
// 100 screens open, plain input, model 6) next to the same document with 10 answering screens:
// the time should follow the length of the text.
#include <benchmark/benchmark.h>

#include "DocumentBanc.h"
#include "GenerateurTransitions.h"
#include "PaneCode.h"

namespace {
void BM_Transitions(benchmark::State& state)
{
    EtatGenerateur etat;
    DocumentOuvert(etat, static_cast<int>(state.range(0)));
    const std::string ctl = "Ravlin24RF1";
    PaneCode pane;
    for (auto _ : state) {
        GenerateurTransitions g(etat, ctl);
        g.GenereTransitionsVB(pane);
        benchmark::DoNotOptimize(pane.Texte().data());
    }
    state.counters["lines"] = static_cast<double>(pane.NombreLignes());
    state.counters["bytes"] = static_cast<double>(pane.Texte().size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pane.Texte().size()));
}
BENCHMARK(BM_Transitions)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Appending one line to a pane that already holds the worst case costs what the line costs.
void BM_AjouteLigne_AfterWorstCase(benchmark::State& state)
{
    EtatGenerateur etat;
    const PaneCode pane = ProcedureOuverte(etat, 100);
    PaneCode copie = pane;
    int n = 0;
    for (auto _ : state) {
        copie.AjouteLigne("\t\tiSetLineError= Ravlin24RF1.SetLine( 1,\"?\")");
        if (++n == 100000) {
            state.PauseTiming();
            copie = pane;
            n = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AjouteLigne_AfterWorstCase);
}  // namespace

BENCHMARK_MAIN();
