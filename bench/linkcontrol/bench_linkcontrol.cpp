// The link control's data path: one full pipe read walked into terminal records, and the events
// crossing from a library thread to the host's loop.
#include "platform/events/StandaloneEventLoop.h"
#include "radio/linkcontrol/Device.h"
#include "radio/linkcontrol/PipeReader.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace ravlin;

namespace {

// A 16384-byte read of records of `dataBytes` each, the last one cut by the read.
std::vector<std::uint8_t> pipeRead(std::size_t dataBytes) {
  std::vector<std::uint8_t> out;
  while (out.size() < linkcontrol::PipeReader::kReadSize) {
    out.push_back(static_cast<std::uint8_t>(5 + dataBytes));
    out.insert(out.end(), {255, 1, 0, 12, 0});
    out.insert(out.end(), dataBytes, 'x');
  }
  out.resize(linkcontrol::PipeReader::kReadSize);
  return out;
}

void BM_PipeWalkIntoDevice(benchmark::State& state) {
  const auto bytes = pipeRead(static_cast<std::size_t>(state.range(0)));
  linkcontrol::PipeReader reader;
  linkcontrol::Device device(12, 0, std::make_shared<linkcontrol::LinkContext>());
  std::size_t records = 0;
  for (auto _ : state) {
    reader.reset();
    std::copy(bytes.begin(), bytes.end(), reader.readPlace());
    reader.consume(bytes.size(), [&](const qdx::PipeRecordView& rec) {
      device.storeData(rec.data, rec.size);
      ++records;
    });
    benchmark::DoNotOptimize(device.DataLen());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["records"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PipeWalkIntoDevice)->Arg(4)->Arg(40)->Arg(240);

// A library thread sending one notice and waiting until the host's loop has run it.
void BM_SendToHostLoop(benchmark::State& state) {
  platform::StandaloneEventLoop loop;
  std::atomic<bool> stop{false};
  std::atomic<long> handled{0};
  std::thread host([&] {
    loop.adoptCurrentThread();
    loop.processEventsUntil([&] { return stop.load(); }, std::chrono::minutes(10));
  });
  while (loop.isOwnerThread()) std::this_thread::yield();
  for (auto _ : state) loop.send([&] { handled.fetch_add(1); });
  stop = true;
  loop.post([] {});
  host.join();
  state.counters["sent"] = static_cast<double>(handled.load());
}
BENCHMARK(BM_SendToHostLoop)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
