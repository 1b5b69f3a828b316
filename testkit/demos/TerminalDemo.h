#pragma once
// A simulated terminal as the demo players drive it, whatever carries its messages.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/common/tMessage.h"

namespace ravlin::testkit::demos {

class TerminalDemo {
public:
    virtual ~TerminalDemo() = default;
    virtual std::int16_t address() const = 0;
    // One message with the next synchro number, from the screen the terminal shows.
    virtual void send(int mode, const std::string& data) = 0;
    // The last message again, same synchro number.
    virtual void repeat() = 0;
    // Answers received since the last call, acknowledgements left out.
    virtual std::vector<runtime::tMessage> answers() = 0;
    // What went wrong on the way, one line each.
    virtual std::vector<std::string> faults() const { return {}; }
    virtual std::int16_t synchro() const = 0;
    virtual void setScreen(std::int16_t screen) = 0;
};

}  // namespace ravlin::testkit::demos
namespace ravlin::testkit {
class BaseStationSim;
}
namespace ravlin::testkit::demos {

// A radio terminal (device `dev`) behind base station `station` of the simulated network.
std::unique_ptr<TerminalDemo> terminalKvt(BaseStationSim& sim, std::uint16_t station, std::int16_t dev,
                                          std::int16_t address);
// A 2.4 GHz terminal on its own loopback address and the control's UDP port; null when its
// socket cannot open (the reason in `erreur`).
std::unique_ptr<TerminalDemo> terminal24(const std::string& ip, std::uint16_t port, std::int16_t address,
                                         std::string& erreur);

}  // namespace ravlin::testkit::demos
