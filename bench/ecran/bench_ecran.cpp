// Reading a full 100-screen version-10 file and building 100 frames, next to the floor: the
// time to read the same file's bytes into memory and copy them once.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "ecran/cStockage.h"
#include "testkit/ecr/EcrBuilder.h"

using namespace ravlin::ecran;
namespace kit = ravlin::testkit::ecr;

namespace {

// The file is written once per process: 100 sample screens in version 10, in a temporary directory
// that is left behind.
const std::string& fichier() {
    static const std::string path = [] {
        char tmpl[] = "/tmp/bench_ecranXXXXXX";
        if (mkdtemp(tmpl) == nullptr) abort();
        std::vector<kit::ScreenRecord> records;
        for (int i = 1; i <= 100; ++i) records.push_back(kit::sampleScreen(i, 10));
        const std::string p = std::string(tmpl) + "/cent.ecr";
        kit::writeBytes(p, kit::buildFile(records, 10));
        return p;
    }();
    return path;
}

void BM_Floor_ReadAndCopyBytes(benchmark::State& state) {
    // Both buffers are 276000 bytes. The read loop stops at that size, at end of file or on an
    // error, so n may be smaller.
    std::vector<char> bytes(276000), copy(276000);
    for (auto _ : state) {
        // The open is not checked. A failed open makes read return at most 0, which leaves n at 0.
        const int fd = ::open(fichier().c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t n = 0;
        while (n < bytes.size()) {
            const ssize_t r = ::read(fd, bytes.data() + n, bytes.size() - n);
            if (r <= 0) break;
            n += static_cast<std::size_t>(r);
        }
        ::close(fd);
        // Only the n bytes actually read are copied.
        std::memcpy(copy.data(), bytes.data(), n);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    // The byte rate always counts 276000 per iteration, whatever n was.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 276000);
}
BENCHMARK(BM_Floor_ReadAndCopyBytes);

// The designer's Open and a runtime control's second OpenRF: screens already there.
void BM_LireFichier_100Screens_InPlace(benchmark::State& state) {
    cStockage stockage([](const LibraryMessage&) { abort(); });
    // 100 empty pointers. The untimed read below fills them, so the timed reads reuse screens
    // already created.
    std::vector<std::shared_ptr<cEcran>> screens(100);
    std::vector<std::int32_t> chart(6000);
    // This read's result is not checked; the timed reads check theirs.
    stockage.LireFichier(fichier(), screens, chart);
    for (auto _ : state) {
        if (stockage.LireFichier(fichier(), screens, chart) != cStockage::kLu) abort();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 276000);
}
BENCHMARK(BM_LireFichier_100Screens_InPlace);

// A runtime control's first OpenRF: every screen and part is created.
void BM_LireFichier_100Screens_Fresh(benchmark::State& state) {
    cStockage stockage([](const LibraryMessage&) { abort(); });
    std::vector<std::int32_t> chart(6000);
    for (auto _ : state) {
        // A new vector each iteration makes the reader create every screen. The previous vector's
        // screens are released inside the timed region.
        std::vector<std::shared_ptr<cEcran>> screens(100);
        if (stockage.LireFichier(fichier(), screens, chart) != cStockage::kLu) abort();
        benchmark::DoNotOptimize(screens.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 276000);
}
BENCHMARK(BM_LireFichier_100Screens_Fresh);

void BM_RenvoieTrameEcran_100Screens(benchmark::State& state) {
    cStockage stockage([](const LibraryMessage&) { abort(); });
    std::vector<std::shared_ptr<cEcran>> screens(100);
    std::vector<std::int32_t> chart(6000);
    // Frames are built from screens read once, outside the loop.
    if (stockage.LireFichier(fichier(), screens, chart) != cStockage::kLu) abort();
    std::size_t total = 0;
    for (auto _ : state) {
        for (auto& e : screens) {
            const std::string frame = e->RenvoieTrameEcran();
            // The sizes are summed, and the sum is kept by DoNotOptimize, so the frame calls are
            // not discarded.
            total += frame.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_RenvoieTrameEcran_100Screens);

}  // namespace

BENCHMARK_MAIN();
