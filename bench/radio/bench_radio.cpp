// CPU cost of the protocol library next to the time its bytes take on a 38400-baud line
// (10 bits a byte). A responder thread on the master side of a pseudo-terminal answers
// at once, so the wall time is the responder's and the line's; the figures that matter are
// the library's own CPU time and the "cpu_share_of_wire" counter.
#include "Crc16.h"
#include "DigitPairs.h"
#include "FrameLink.h"
#include "TerminalQueue.h"
#include "qdx_pipe_record.h"
#include "qdxcli32.h"
#include "ravlin/serial/SerialPort.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

constexpr double kWireSecondsPerByte = 10.0 / 38400.0;

// Per iteration: the library's CPU time, the wire time of its bytes, and the first as a
// percentage of the second.
void report(benchmark::State& state, double cpuSeconds, double wireSeconds) {
    const double n = static_cast<double>(state.iterations() ? state.iterations() : 1);
    state.counters["lib_cpu_us"] = cpuSeconds / n * 1e6;
    state.counters["wire_us"] = wireSeconds * 1e6;
    state.counters["cpu_pct_of_wire"] = cpuSeconds / n / wireSeconds * 100.0;
}

// Base stations on the master side: answers every request at once; with `stream` set, every
// poll in polling mode hands over the next data frame of terminal 5 (20 data bytes).
class Responder {
public:
    Responder() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master_);
        ::unlockpt(master_);
        slave_ = ::ptsname(master_);
        keeper_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY);
        thread_ = std::thread([this] { run(); });
    }
    ~Responder() {
        stop_ = true;
        thread_.join();
        ::close(keeper_);
        ::close(master_);
    }
    const std::string& slave() const { return slave_; }
    double cpuSeconds() const { return cpu_.load(); }
    std::atomic<bool> stream{false};
    std::atomic<uint64_t> bytesOnWire{0};

private:
    void run() {
        Bytes acc;
        bool in = false, esc = false;
        uint8_t buf[1024];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 5) > 0 && (p.revents & POLLIN)) {
                const ssize_t n = ::read(master_, buf, sizeof buf);
                for (ssize_t i = 0; i < n; ++i) {
                    const uint8_t b = buf[i];
                    bytesOnWire.fetch_add(1, std::memory_order_relaxed);
                    if (!in) {
                        if (b == qdx::kStx) {
                            in = true;
                            esc = false;
                            acc.clear();
                        }
                    } else if (esc) {
                        acc.push_back(b);
                        esc = false;
                    } else if (b == qdx::kEsc) {
                        esc = true;
                    } else if (b == qdx::kCr) {
                        in = false;
                        handle(acc);
                    } else {
                        acc.push_back(b);
                    }
                }
            }
            cpu_.store(threadCpuSeconds());
        }
    }

    void handle(const Bytes& f) {
        if (f.size() < 6) return;
        const uint16_t addr = static_cast<uint16_t>(f[0] | (f[1] << 8));
        const char type = static_cast<char>(f[2] & 0x7F);
        const uint8_t bit = f[2] & 0x80;
        Bytes data;
        uint8_t answerType = 'a';
        if (type == 'c') {
            lastCommand_ = f[4];
        } else if (type == 'p') {
            answerType = static_cast<uint8_t>('d' | bit);
            if (lastCommand_ == 3) {
                data.assign(50, 0);
                data[0] = static_cast<uint8_t>(addr & 0xFF);
                data[1] = static_cast<uint8_t>(addr >> 8);
                lastCommand_ = 0;
            } else if (lastCommand_ == 5 && stream.load()) {
                if (bit != lastBit_) counter_ = static_cast<uint16_t>((counter_ + 1) & 0x0FFF);
                lastBit_ = bit;
                const uint16_t header = counter_;
                data = {5, 0, 0, static_cast<uint8_t>(header & 0xFF), static_cast<uint8_t>(header >> 8)};
                for (int i = 0; i < 20; ++i) data.push_back(static_cast<uint8_t>('A' + i));
            }
        } else {
            answerType = static_cast<uint8_t>('a' | bit);
        }
        Bytes body{static_cast<uint8_t>(addr & 0xFF), static_cast<uint8_t>(addr >> 8), answerType,
                   static_cast<uint8_t>(data.size())};
        body.insert(body.end(), data.begin(), data.end());
        uint8_t out[qdx::kMaxWireFrame];
        const size_t n = qdx::buildFrame(body.data(), body.size(), out);
        bytesOnWire.fetch_add(n, std::memory_order_relaxed);
        if (::write(master_, out, n) < 0) return;
    }

    int master_ = -1, keeper_ = -1;
    std::string slave_;
    std::atomic<bool> stop_{false};
    std::atomic<double> cpu_{0};
    std::thread thread_;
    int lastCommand_ = 0;
    uint8_t lastBit_ = 0xFF;
    uint16_t counter_ = 0;
};

// One poll and its empty answer through the frame layer: 8 + 8 bytes on the wire.
void BM_PollExchange(benchmark::State& state) {
    Responder r;
    ravlin::serial::SerialPort port;
    if (!port.openPath(r.slave(), 38400)) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    qdx::FrameLink link;
    link.attach(&port, 100, nullptr);
    uint8_t buf[245];
    const double cpu0 = threadCpuSeconds();
    for (auto _ : state) {
        int len = 0;
        if (link.poll(2049, buf, len) != qdx::kOk) state.SkipWithError("exchange failed");
    }
    report(state, threadCpuSeconds() - cpu0, 16 * kWireSecondsPerByte);
}
BENCHMARK(BM_PollExchange)->Unit(benchmark::kMicrosecond);

// The whole road of one terminal frame inside the library's thread, without the threads:
// poll answered with a 25-byte frame, ordering, unpacking, pipe record written and read back.
void BM_TerminalFrameDelivery(benchmark::State& state) {
    Responder r;
    r.stream = true;
    ravlin::serial::SerialPort port;
    if (!port.openPath(r.slave(), 38400)) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    qdx::FrameLink link;
    link.attach(&port, 100, nullptr);
    link.sendCommand(2049, nullptr, 0, 5);
    int fds[2];
    if (::pipe(fds) != 0) return;
    qdx::TerminalQueue queue;
    uint8_t buf[245], rec[256], back[256], unpacked[500];
    size_t frameBytes = 0;
    const double cpu0 = threadCpuSeconds();
    for (auto _ : state) {
        int len = 0;
        if (link.poll(2049, buf, len) != qdx::kOk || len < 5) {
            state.SkipWithError("no frame");
            break;
        }
        frameBytes = static_cast<size_t>(len);
        queue.add(buf, len, 2049);
        for (const auto& f : queue.takeInOrder()) {
            const bool packed = (f.bytes[2] & 0x80) != 0;
            const size_t n = qdx::unpackedSize(f.bytes + 5, f.len - 5u, packed);
            qdx::unpackDigitPairs(f.bytes + 5, f.len - 5u, packed, unpacked);
            size_t recLen = 0;
            qdx::writePipeRecord(0, 1, 5, unpacked, n, rec, recLen);
            if (::write(fds[1], rec, recLen) < 0 || ::read(fds[0], back, sizeof back) < 0) state.SkipWithError("pipe");
        }
    }
    const double cpu = threadCpuSeconds() - cpu0;
    ::close(fds[0]);
    ::close(fds[1]);
    report(state, cpu, static_cast<double>(8 + 8 + frameBytes) * kWireSecondsPerByte);
}
BENCHMARK(BM_TerminalFrameDelivery)->Unit(benchmark::kMicrosecond);

std::atomic<uint64_t> gDelivered{0};
QDXPH* gHandle = nullptr;

// The real library through its exports: its polling thread delivers frames into the pipe and
// the host reads them in the data-ready callback. Iteration time is the process CPU time less
// the responder's, per delivered frame.
void BM_LibraryDeliveredFrame(benchmark::State& state) {
    Responder r;
    ::setenv("RAVLIN_COM1", r.slave().c_str(), 1);
    QDXPH* h = QDXPH_New();
    gHandle = h;
    QDX_CallbackTable t{};
    t.dataReady = [] {
        uint8_t buf[QDX_PIPE_SIZE];
        uint32_t n = 0;
        if (Do_ReadData(gHandle, buf, sizeof buf, &n)) gDelivered.fetch_add(1);
    };
    SetQDXPH_Callback(h, &t);
    SetQDXPH_ComParam(h, 1, 7, 100);
    const uint16_t ids[] = {1};
    SetQDXPH_AddrPoll(h, ids, 1);
    if (Do_Line_Open(h) != 1 || Do_Net_Open(h) != 0) {
        state.SkipWithError("network did not open");
        return;
    }
    r.stream = true;
    const uint64_t bytesBefore = r.bytesOnWire.load();
    uint64_t frames = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double cpu0 = processCpuSeconds() - r.cpuSeconds() - threadCpuSeconds();
        const uint64_t target = gDelivered.load() + 1;
        while (gDelivered.load() < target) std::this_thread::yield();
        const double cpu1 = processCpuSeconds() - r.cpuSeconds() - threadCpuSeconds();
        state.SetIterationTime(cpu1 > cpu0 ? cpu1 - cpu0 : 0.0);
        cpu += cpu1 > cpu0 ? cpu1 - cpu0 : 0.0;
        ++frames;
    }
    r.stream = false;
    const double wireSecondsPerFrame =
        static_cast<double>(r.bytesOnWire.load() - bytesBefore) * kWireSecondsPerByte / static_cast<double>(frames ? frames : 1);
    Do_Net_Close(h);
    Do_Release_All(h);
    QDXPH_Delete(h);
    ::unsetenv("RAVLIN_COM1");
    report(state, cpu, wireSecondsPerFrame);
}
BENCHMARK(BM_LibraryDeliveredFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
