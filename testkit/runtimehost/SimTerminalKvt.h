#pragma once
// A radio terminal behind a simulated base station: it sends terminal messages as radio frames
// queued at the station, which hands them over on its next poll, and reads the station's data
// for its device back as terminal messages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "basestation/BaseStationSim.h"
#include "runtime/common/tMessage.h"

namespace ravlin::testkit {

class SimTerminalKvt {
public:
    SimTerminalKvt(BaseStationSim& sim, std::uint16_t station, std::int16_t dev, std::int16_t address)
        : sim_(sim), station_(station), dev_(dev), address_(address) {}

    // One message with the next synchro number from the current screen; the message body.
    std::string send(int mode, const std::string& data);
    // The last message again, same synchro number.
    std::string repeat();
    // A frame lost on the air: the frame counter moves on without a frame.
    void loseFrame() { ++counter_; }
    // The terminal resynchronises (its description in the frame); its frames count from 0 again.
    void resync();

    // Every message the control sent to this terminal, unpacked, in order.
    std::vector<runtime::tMessage> received() const;
    // The messages sent since the last call.
    std::vector<runtime::tMessage> take();

    void setScreen(std::int16_t s) { screen_ = s; }
    std::int16_t synchro() const { return synchro_; }
    std::int16_t dev() const { return dev_; }
    std::uint16_t station() const { return station_; }
    std::int16_t address() const { return address_; }

private:
    std::vector<runtime::tMessage> messages(const std::vector<Bytes>& data) const;

    BaseStationSim& sim_;
    std::uint16_t station_;
    std::int16_t dev_;
    std::int16_t address_;
    std::int16_t synchro_ = 0;
    std::int16_t screen_ = 0;
    std::uint16_t counter_ = 1;
    std::string last_;
    std::size_t seen_ = 0;
};

}  // namespace ravlin::testkit
