// A 2,000-line program file sent to the simulated loader, which acknowledges every line at once.
// Reports the time per line next to that line's time on a real wire at 57,600 baud 7E1 (ten bits
// a character: start, seven data, parity, stop); the overhead ratio should stay under 5 %.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "TransferThreadProc.h"
#include "loader/LoaderSim.h"

namespace {

constexpr int kLines = 2000;
const std::string kLine = ":10000000000102030405060708090A0B0C0D0E0F78";  // an Intel HEX data record

struct NullListener : TransferListener {
    void sent(const TransferNotice&) override {}
    void posted(const TransferNotice&) override {}
};

void BM_SendProgramFile(benchmark::State& state)
{
    std::string folder = (std::filesystem::temp_directory_path() / "marup-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = folder + "/PROG.HEX";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < kLines; ++i)
            out << kLine << "\r\n";
    }
    ravlin::testkit::LoaderSim sim;
    ::setenv("RAVLIN_COM1", sim.slavePath().c_str(), 1);
    std::atomic<bool> abort{false};
    NullListener listener;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (TransferThreadProc({0, 3, path}, abort, listener, [](int) {}) != 0) {
            state.SkipWithError("transfer failed");
            break;
        }
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    const double usPerLine = took.count() / static_cast<double>(state.iterations() * kLines);
    const double wireUsPerLine = (kLine.size() + 2) * 10.0 / 57600.0 * 1e6;
    state.counters["us_per_line"] = usPerLine;
    state.counters["wire_us_per_line"] = wireUsPerLine;
    state.counters["overhead_percent"] = 100.0 * usPerLine / wireUsPerLine;
    state.SetItemsProcessed(state.iterations() * kLines);
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_SendProgramFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
