// The runtime controls under load and at rest.
//
// Ip24Idle: an open 2.4 GHz control with nothing to send; the process's CPU as a share of one
// core while it waits.
//
// Ip24Load: 250 simulated terminals on loopback UDP, each on its own address with terminal
// address i % 100, as sites numbering their terminals alike; each runs a fixed number of exchanges
// (an input, its acknowledgement, the host's answer) as fast as the control answers. The send
// timer lets one datagram leave a millisecond, so 1,000 datagrams a second is the cap;
// "share_of_cap" is the rate reached while the control's send queue is busy. The third argument
// makes every 50th Transition handler hold the control's thread for that many milliseconds, as a
// descheduled process would be held. Also the control thread's CPU per datagram sent, next to
// "wake_us", what one 1 ms timed wait costs that thread just before the run (at the paced rate a
// datagram leaves on each tick, and no tick costs less than its wakeup), and the latency
// percentiles of acknowledgements and answers, from the terminal's send to its receipt.
//
// KvtCpuPerMessage: terminals behind a simulated base station on a pseudo-terminal; the host
// thread's CPU (the control with its link control) per delivered message next to the time that
// message's radio frames take on a 38400-baud line (10 bits a byte).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <poll.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "basestation/BaseStationSim.h"
#include "basestation/SimFrameCodec.h"
#include "kvt/ControleKvtMemoire.h"
#include "platform/events/StandaloneEventLoop.h"
#include "radio/kvt/Globale.h"
#include "runtime/basestation/RavlinKvtRF.h"
#include "runtime/ip24/Ravlin24RF.h"
#include "testkit/ecr/RuntimeScreens.h"
#include "testkit/ip24/SimTerminal24.h"

using namespace ravlin;
using namespace ravlin::runtime;
using namespace std::chrono_literals;

namespace {

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct TempFolder {
    std::filesystem::path path;
    TempFolder()
    {
        std::string t = (std::filesystem::temp_directory_path() / "ravlin-bench-XXXXXX").string();
        if (::mkdtemp(t.data()))
            path = t;
        std::filesystem::create_directories(path / "data");
        std::filesystem::create_directories(path / "config");
        ::setenv("RAVLIN_DATA_DIR", (path / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

double ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double processCpuSeconds()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    const auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

// The thread CPU of one 1 ms timed wait: the least a timer tick costs here.
double wakeMicroseconds()
{
    constexpr int kWaits = 200;
    const double cpu0 = threadCpuSeconds();
    for (int i = 0; i < kWaits; ++i)
        std::this_thread::sleep_for(1ms);
    return (threadCpuSeconds() - cpu0) * 1e6 / kWaits;
}

NetworkSettings loopbackSettings(std::size_t terminals)
{
    NetworkSettings net;
    net.bindAddress = "127.0.0.1";
    net.maxTerminals = terminals + 10;
    return net;
}

void Ip24Idle(benchmark::State& state)
{
    TempFolder folder;
    const std::string app = (folder.path / "app.ecr").string();
    testkit::ecr::writeRuntimeApplication(app, 4, 5);
    for (auto _ : state) {
        platform::StandaloneEventLoop loop;
        Ravlin24RF rf(loop);
        rf.setNetworkSettings(loopbackSettings(0));
        std::int32_t port = 0;
        if (rf.OpenRF(app, port) != orfOpenOk) {
            state.SkipWithError("OpenRF failed");
            return;
        }
        const double cpu0 = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        loop.processEventsUntil([] { return false; }, 3000ms);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["idle_cpu_percent_of_core"] = (processCpuSeconds() - cpu0) / seconds * 100.0;
        rf.CloseRF();
    }
}
BENCHMARK(Ip24Idle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void Ip24Load(benchmark::State& state)
{
    const int terminals = static_cast<int>(state.range(0));
    const int exchanges = static_cast<int>(state.range(1));
    const auto stall = std::chrono::milliseconds(state.range(2));
    TempFolder folder;
    const std::string app = (folder.path / "app.ecr").string();
    testkit::ecr::writeRuntimeApplication(app, 4, 5);

    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::atomic<int> port{0};
        double controlCpu = 0;
        double wakeUs = 0;
        std::thread control([&] {
            wakeUs = wakeMicroseconds();
            platform::StandaloneEventLoop loop;
            Ravlin24RF rf(loop);
            rf.setNetworkSettings(loopbackSettings(static_cast<std::size_t>(terminals)));
            int events = 0;
            rf.setTransitionListener([&](const std::string& data, std::int16_t, std::int16_t, std::int16_t,
                                         std::int16_t) {
                rf.SetNextScreen(2);
                rf.SetLine(1, data);
                if (stall.count() > 0 && ++events % 50 == 0)
                    std::this_thread::sleep_for(stall);
            });
            std::int32_t p = 0;
            if (rf.OpenRF(app, p) != orfOpenOk)
                p = -1;
            port = p;
            const double cpu0 = threadCpuSeconds();
            while (!stop)
                loop.processEventsUntil([&] { return stop.load(); }, 100ms);
            controlCpu = threadCpuSeconds() - cpu0;
            rf.CloseRF();
        });
        while (port == 0)
            std::this_thread::sleep_for(1ms);
        if (port < 0) {
            stop = true;
            control.join();
            state.SkipWithError("OpenRF failed");
            return;
        }

        std::vector<std::unique_ptr<testkit::ip24::SimTerminal24>> terms;
        std::vector<pollfd> fds;
        for (int i = 0; i < terminals; ++i) {
            auto t = std::make_unique<testkit::ip24::SimTerminal24>(
                "127.0.0." + std::to_string(2 + i), static_cast<std::uint16_t>(port.load()),
                static_cast<std::int16_t>(i % 100));
            if (!t->open().ok()) {
                stop = true;
                control.join();
                state.SkipWithError("terminal socket");
                return;
            }
            fds.push_back({t->fd(), POLLIN, 0});
            terms.push_back(std::move(t));
        }
        std::vector<int> left(static_cast<std::size_t>(terminals), exchanges);
        std::vector<int> got(static_cast<std::size_t>(terminals), 0);
        std::vector<double> ackLatency, answerLatency;
        std::size_t datagrams = 0;
        const auto start = std::chrono::steady_clock::now();
        auto first = start, last = start;
        for (auto& t : terms)
            t->input(2, "D");
        int running = terminals;
        while (running > 0 && std::chrono::steady_clock::now() - start < 300s) {
            if (::poll(fds.data(), fds.size(), 10) <= 0)
                continue;
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if (!(fds[i].revents & POLLIN))
                    continue;
                auto& t = *terms[i];
                t.poll();
                for (const auto& r : t.take()) {
                    if (datagrams++ == 0)
                        first = r.at;
                    last = r.at;
                    const bool ack = r.msg.sContent == "<ACK>";
                    (ack ? ackLatency : answerLatency).push_back(ms(r.at - t.lastSent()));
                    ++got[i];
                }
                if (got[i] >= 2) {
                    got[i] = 0;
                    if (--left[i] > 0)
                        t.input(2, "D");
                    else
                        --running;
                }
            }
        }
        // From the first datagram out to the last: the send queue is busy throughout.
        const double seconds = std::chrono::duration<double>(last - first).count();
        stop = true;
        control.join();
        const double rate = static_cast<double>(datagrams - 1) / seconds;
        state.counters["datagrams"] = static_cast<double>(datagrams);
        state.counters["datagrams_per_s"] = rate;
        state.counters["share_of_cap"] = rate / 1000.0;
        // Every datagram the terminals received was sent by the control.
        state.counters["cpu_us_per_datagram"] = controlCpu * 1e6 / static_cast<double>(datagrams);
        state.counters["wake_us"] = wakeUs;
        state.counters["ack_p50_ms"] = percentile(ackLatency, 0.50);
        state.counters["ack_p99_ms"] = percentile(ackLatency, 0.99);
        state.counters["answer_p50_ms"] = percentile(answerLatency, 0.50);
        state.counters["answer_p99_ms"] = percentile(answerLatency, 0.99);
        state.counters["answer_max_ms"] = percentile(answerLatency, 1.0);
        if (running > 0)
            state.SkipWithError("terminals did not finish");
    }
}
BENCHMARK(Ip24Load)->Args({250, 8, 0})->Args({250, 8, 8})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void KvtCpuPerMessage(benchmark::State& state)
{
    const int terminals = static_cast<int>(state.range(0));
    const int messages = static_cast<int>(state.range(1));
    TempFolder folder;
    const std::string app = (folder.path / "app.ecr").string();
    testkit::ecr::writeRuntimeApplication(app, 3, 5);
    testkit::ControleKvtMemoire c;
    c.addSatellite(1);
    c.setSatelliteEnabled(1, 1);
    for (int d = 10; d < 10 + terminals; ++d)
        c.addDevice(static_cast<std::int16_t>(d));
    kvt::EtatProgrammeKvt etat;
    etat.premierTerminal = 10;
    etat.dernierTerminal = static_cast<std::int16_t>(10 + terminals - 1);
    const std::string net = (folder.path / "net.kvt").string();
    kvt::EcritConfiguration(net, c, etat);

    for (auto _ : state) {
        testkit::BaseStationSim sim;
        ::setenv("RAVLIN_COM1", sim.slavePath().c_str(), 1);
        sim.addStation(1);
        platform::StandaloneEventLoop loop;
        linkcontrol::QDXCCTLOptions options;
        options.libraryPath = RAVLIN_QDXCLI32_PATH;
        RavlinKvtRF rf(loop, options);
        rf.setTransitionListener([&rf](const std::string& data, std::int16_t, std::int16_t, std::int16_t,
                                       std::int16_t) {
            rf.SetNextScreen(2);
            rf.SetLine(1, data);
        });
        if (rf.OpenRF(app, net) != orfOpenOk) {
            state.SkipWithError("OpenRF failed");
            return;
        }
        loop.processEventsUntil([&] { return sim.radioOn(1); }, 5000ms);
        std::vector<std::uint16_t> counter(static_cast<std::size_t>(terminals), 1);
        std::vector<int> synchro(static_cast<std::size_t>(terminals), 0);
        std::vector<std::size_t> answered(static_cast<std::size_t>(terminals), 0);
        auto send = [&](int i) {
            synchro[i] = synchro[i] % 999 + 1;
            tMessage m;
            m.iTermAddress = static_cast<std::int16_t>(i);
            m.iSynchro = static_cast<std::int16_t>(synchro[i]);
            m.sEchoCode = "000";
            m.iScreen = 2;
            m.sContent = "2ITEM" + std::to_string(i);
            const std::string body = BuildMessageBody(m);
            sim.queueTerminalFrame(1, testkit::BaseStationSim::terminalFrame(
                                          static_cast<std::uint16_t>(10 + i), 4, counter[i]++,
                                          testkit::Bytes(body.begin(), body.end())));
        };
        const double cpu0 = threadCpuSeconds();
        for (int i = 0; i < terminals; ++i)
            send(i);
        std::size_t delivered = 0;
        const auto start = std::chrono::steady_clock::now();
        while (delivered < static_cast<std::size_t>(terminals * messages) &&
               std::chrono::steady_clock::now() - start < 120s) {
            loop.processEventsUntil([] { return false; }, 2ms);
            const auto data = sim.dataReceived(1);
            std::vector<std::size_t> per(static_cast<std::size_t>(terminals), 0);
            for (const auto& d : data)
                if (d.size() >= 2 && (d[0] | (d[1] << 8)) >= 10)
                    ++per[static_cast<std::size_t>((d[0] | (d[1] << 8)) - 10)];
            delivered = 0;
            for (int i = 0; i < terminals; ++i) {
                delivered += per[i];
                if (per[i] > answered[i]) {
                    answered[i] = per[i];
                    if (static_cast<int>(per[i]) < messages)
                        send(i);
                }
            }
        }
        const double cpu = threadCpuSeconds() - cpu0;
        // Wire bytes that carried the messages: poll answers with terminal data, data frames to terminals.
        std::size_t wireBytes = 0;
        for (const auto& ex : sim.exchanges()) {
            if (!ex.valid)
                continue;
            if (ex.frame.letter() == 'd' && !ex.frame.data.empty())
                wireBytes += ex.request.size();
            else if (ex.frame.letter() == 'p' && ex.answer.size() > 12)
                wireBytes += ex.answer.size();
        }
        rf.CloseRF();
        const double wirePerMessage = static_cast<double>(wireBytes) * 10.0 / 38400.0 / static_cast<double>(delivered);
        const double cpuPerMessage = cpu / static_cast<double>(delivered);
        state.counters["delivered"] = static_cast<double>(delivered);
        state.counters["cpu_us_per_message"] = cpuPerMessage * 1e6;
        state.counters["wire_ms_per_message"] = wirePerMessage * 1e3;
        state.counters["cpu_share_of_wire"] = cpuPerMessage / wirePerMessage;
        if (delivered < static_cast<std::size_t>(terminals * messages))
            state.SkipWithError("messages were not delivered");
    }
}
BENCHMARK(KvtCpuPerMessage)->Args({4, 25})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
