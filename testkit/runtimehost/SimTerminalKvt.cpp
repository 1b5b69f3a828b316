/*
 * Turns terminal messages into radio frames queued at the simulated base station, and unpacks the
 * station's received data for this device back into messages. send numbers each message and keeps
 * its body so that repeat can queue it again. A per-terminal frame counter advances with each
 * queued frame, is skipped by loseFrame and reset by resync. take returns only the data that
 * arrived after the previous take.
 */
#include "runtimehost/SimTerminalKvt.h"

#include "runtime/common/MessageCodec.h"

namespace ravlin::testkit {

std::string SimTerminalKvt::send(int mode, const std::string& data)
{
    // Synchro numbers run from 1 to 999 and wrap: the first send goes from 0 to 1, and 999 % 999 +
    // 1 gives 1 again.
    synchro_ = static_cast<std::int16_t>(synchro_ % 999 + 1);
    runtime::tMessage m;
    m.iTermAddress = address_;
    m.iSynchro = synchro_;
    // The echo code carries the last digit of the synchro: synchro 27 gives "K7Q".
    m.sEchoCode = "K" + std::to_string(synchro_ % 10) + "Q";
    m.iScreen = screen_;
    m.sContent = std::to_string(mode) + data;
    last_ = runtime::BuildMessageBody(m);
    return repeat();
}

std::string SimTerminalKvt::repeat()
{
    // Each queued frame takes the current counter and advances it, so a repeat goes out with the
    // same body but a new frame counter.
    sim_.queueTerminalFrame(station_, BaseStationSim::terminalFrame(static_cast<std::uint16_t>(dev_), 4, counter_++,
                                                                    Bytes(last_.begin(), last_.end())));
    return last_;
}

void SimTerminalKvt::resync()
{
    sim_.queueTerminalFrame(station_, BaseStationSim::terminalFrame(static_cast<std::uint16_t>(dev_), 8, 0,
                                                                    Bytes{0x00, 0x01, 3, 7, 0x34, 0x12}));
    // The counter is reset after the resync frame, which itself carries counter 0.
    counter_ = 0;
}

std::vector<runtime::tMessage> SimTerminalKvt::received() const
{
    // Reads everything the station holds for this terminal, independent of what take has consumed.
    return messages(sim_.dataReceived(station_));
}

std::vector<runtime::tMessage> SimTerminalKvt::take()
{
    const auto data = sim_.dataReceivedSince(station_, seen_);
    // seen_ counts data items already returned, so the next take starts after them.
    seen_ += data.size();
    return messages(data);
}

std::vector<runtime::tMessage> SimTerminalKvt::messages(const std::vector<Bytes>& data) const
{
    std::vector<runtime::tMessage> out;
    for (const Bytes& d : data) {
        // Terminal number (16-bit), flags (0x80: digit pairs packed), header word, data.
        // Only two-way data (frame type 4); the answer to a resynchronisation is the library's.
        if (d.size() < 5 || (d[0] | (d[1] << 8)) != dev_ || (d[4] >> 4) != 4)
            continue;
        out.push_back(runtime::ParseIpMessage("|" + BaseStationSim::terminalText(d)));
    }
    return out;
}

}  // namespace ravlin::testkit
