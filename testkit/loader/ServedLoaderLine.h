#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "basestation/SimFrameCodec.h"
#include "ravlin/serial/PortLine.h"

namespace ravlin::testkit {

// A line served in the thread that uses it, with no device and no thread between: every write
// reaches the far end at once, and what the far end sends waits on the line. A read hands the
// waiting bytes over, or times out at once when none wait. The line keeps its own clock, moved on
// only by a read that times out (by its time-out) and by advance(): bytes the far end sends for a
// later time come with the first read whose wait reaches past it, or wait on the line once that
// time has passed, whatever the threads' scheduling.
class ServedLoaderLine final : public ravlin::serial::PortLine {
public:
    using Clock = std::chrono::steady_clock;
    // Hears every write, on the writer's thread, with the speed set and the time on the clock.
    using Receiver = std::function<void(const Bytes& written, int baud, Clock::time_point at)>;

    explicit ServedLoaderLine(Receiver receiver);

    // Takes any port number; refuses a speed or framing a serial port refuses.
    ravlin::serial::SerialResult open(int portNumber, int baud, const ravlin::serial::LineSettings& line) override;
    ravlin::serial::SerialResult close() override;
    bool isOpen() const override;
    ravlin::serial::SerialResult setSpeed(int baud) override;
    ravlin::serial::SerialResult read(std::uint8_t* buffer, std::size_t n, int timeoutMs, std::size_t& got) override;
    ravlin::serial::SerialResult write(const std::uint8_t* bytes, std::size_t n) override;
    ravlin::serial::SerialResult flushInput() override;

    // The far end sends bytes, delay from now on the line's clock.
    void send(const Bytes& bytes, std::chrono::milliseconds delay = {});
    // The line's clock, from Clock::time_point{}.
    Clock::time_point now() const;
    // The user of the line paused this long.
    void advance(std::chrono::milliseconds pause);
    // The framing of the last opening.
    ravlin::serial::LineSettings framing() const;

private:
    struct Scheduled {
        Clock::time_point due;
        Bytes bytes;
    };
    void deliverDue();

    Receiver receiver_;
    mutable std::mutex mu_;
    Clock::time_point now_{};
    std::deque<std::uint8_t> waiting_;
    std::vector<Scheduled> scheduled_;  // in due order
    bool open_ = false;
    int baud_ = 0;
    ravlin::serial::LineSettings framing_;
};

} // namespace ravlin::testkit
