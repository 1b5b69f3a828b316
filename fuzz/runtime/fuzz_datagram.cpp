// The 2.4 GHz control on any datagrams: input is a run of records (sender byte, length byte,
// that many bytes), each handed to the control as a datagram from 127.0.0.(2 + sender % 4),
// followed by a tick of each timer with a host that answers from the data.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/events/StandaloneEventLoop.h"
#include "runtime/ip24/Ravlin24RF.h"
#include "testkit/ecr/RuntimeScreens.h"

using namespace ravlin;
using namespace ravlin::runtime;

namespace {
struct Harness {
    platform::StandaloneEventLoop loop;
    Ravlin24RF control{loop};
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fuzz_datagram_" + std::to_string(::getpid()) + ".ecr");
    int runs = 0;
    ~Harness() { std::filesystem::remove(path); }
    // A fresh session now and then, so the queues of a long run stay small.
    void open()
    {
        control.CloseRF();
        std::int32_t port = 0;
        if (control.OpenRF(path.string(), port) != orfOpenOk)
            __builtin_trap();
    }
    Harness()
    {
        testkit::ecr::writeRuntimeApplication(path.string(), 6, 4);
        NetworkSettings net;
        net.bindAddress = "127.0.0.1";
        net.maxTerminals = 3;
        net.maxQueue = 64;
        control.setNetworkSettings(net);
        open();
        control.setTransitionListener([this](const std::string& d, std::int16_t, std::int16_t mode, std::int16_t,
                                             std::int16_t) {
            const int n = d.empty() ? mode : static_cast<unsigned char>(d[0]);
            control.SetNextScreen(static_cast<std::int16_t>(n % 7 - 1));
            control.SetLine(static_cast<std::int16_t>(n % 27), d);
            control.SetDefaultInput(d);
            if (n % 5 == 0)
                control.SendScreen(static_cast<std::int16_t>(n % 3), static_cast<std::int16_t>(n % 6 - 1));
        });
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Harness h;
    if (++h.runs % 256 == 0)
        h.open();
    size_t at = 0;
    while (at + 2 <= size) {
        const int sender = data[at] % 4;
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        platform::Datagram d;
        d.data.assign(reinterpret_cast<const char*>(data + at + 2), length);
        d.senderIP = "127.0.0." + std::to_string(2 + sender);
        at += 2 + length;
        h.control.MaSocket_DataArrival(d);
        h.control.TimerControleTraitement_Timer();
        h.control.TimerControleEnvoi_Timer();
    }
    if (h.control.Terminals().size() > 3 || h.control.FifoOut().iNbMessage() > 64 + 2)
        __builtin_trap();
    return 0;
}
