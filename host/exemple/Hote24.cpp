// A complete host of the 2.4 GHz control: serves a screen file to the terminals, greets each
// terminal that connects and shows the key pressed; ends when a terminal disconnects.
//   hote24 <file.ecr> [port]     (port 0 or none: a free one, printed)
#include <cstdlib>
#include <iostream>

#include "platform/events/StandaloneEventLoop.h"
#include "runtime/ip24/Ravlin24RF.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: hote24 <file.ecr> [port]\n";
        return 2;
    }
    ravlin::platform::StandaloneEventLoop loop;  // events arrive on this thread, inside processEventsUntil
    ravlin::runtime::Ravlin24RF control(loop);
    bool fini = false;
    control.setTransitionListener([&](const std::string& data, std::int16_t terminal, std::int16_t mode,
                                      std::int16_t, std::int16_t) {
        if (mode == 0) {  // connection: screen 2 with a greeting on line 1
            control.SetNextScreen(2);
            control.SetLine(1, "HELLO " + std::to_string(terminal));
        } else if (mode == 1) {  // a key: screen 3 naming it on line 2
            control.SetNextScreen(3);
            control.SetLine(2, "KEY " + data);
        }
        fini = mode == 9;
    });
    std::int32_t port = argc > 2 ? std::atoi(argv[2]) : 0;
    if (control.OpenRF(argv[1], port) != ravlin::runtime::orfOpenOk) {
        std::cerr << "hote24: cannot serve " << argv[1] << "\n";
        return 1;
    }
    std::cout << "port " << port << std::endl;
    loop.processEventsUntil([&] { return fini; }, std::chrono::hours(24));
    return 0;
}
