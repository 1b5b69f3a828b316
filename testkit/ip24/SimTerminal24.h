#pragma once
// A simulated 2.4 GHz terminal: a UDP socket on its own loopback address (127.0.0.x) and the
// control's port, since the control answers every terminal on its own port number. It sends
// terminal messages as a terminal does (a new synchro number per message, the last one again
// for a repeat), reads the control's datagrams and checks each: an acknowledgement must carry
// the synchro number and screen just sent, an answer the synchro number and echo code (or "000")
// and pass the test's check. Each copy of a message is acknowledged and may be answered, so
// after a repeat the replies to the previous message can still come once the next one went:
// they are late, one of each per copy at most, and the terminal drops them.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/UdpEndpoint.h"
#include "runtime/common/tMessage.h"

namespace ravlin::testkit::ip24 {

class SimTerminal24 {
public:
    using Clock = std::chrono::steady_clock;
    struct Received {
        runtime::tMessage msg;
        Clock::time_point at;
        // A reply to an earlier message than the last one sent.
        bool late = false;
    };
    // What is wrong with an answer ("" when nothing).
    using FrameCheck = std::function<std::string(const runtime::tMessage& answer)>;

    SimTerminal24(std::string ip, std::uint16_t controlPort, std::int16_t address,
                  std::string controlIP = "127.0.0.1");

    platform::NetResult open();
    void close() { socket_.close(); }
    int fd() const { return socket_.fd(); }
    const std::string& ip() const { return ip_; }
    std::int16_t address() const { return address_; }

    // One message with the next synchro number (1 to 999, then 1 again) from the current screen.
    std::string send(int mode, std::string_view data);
    std::string connect() { return send(0, ""); }
    std::string pressKey(std::string_view key) { return send(1, key); }
    std::string input(int mode, std::string_view data) { return send(mode, data); }
    std::string disconnect() { return send(9, ""); }
    // The last message again, same synchro number.
    std::string repeat();
    // Any bytes as one datagram; the synchro number does not move.
    void sendRaw(std::string_view bytes);

    // Reads every waiting datagram and checks it; the number read.
    int poll();
    std::vector<Received> take();
    const std::vector<Received>& received() const { return received_; }
    std::size_t acks() const { return acks_; }
    std::size_t answers() const { return answers_; }

    void setFrameCheck(FrameCheck check) { check_ = std::move(check); }
    // What went wrong, one line each; empty when every datagram passed.
    const std::vector<std::string>& faults() const { return faults_; }

    std::int16_t screen() const { return screen_; }
    std::int16_t synchro() const { return synchro_; }
    void setScreen(std::int16_t screen) { screen_ = screen; }
    Clock::time_point lastSent() const { return lastSent_; }

private:
    std::string ip_;
    std::string controlIP_;
    std::uint16_t controlPort_;
    std::int16_t address_;
    std::int16_t synchro_ = 0;
    std::int16_t screen_ = 0;
    std::string last_;
    // A message sent: what its replies must carry, how many copies went, how many replies came.
    struct Sent {
        std::int16_t synchro = 0;
        std::string echo;
        std::int16_t screen = 0;
        int copies = 0;
        int acks = 0;
        int answers = 0;
    };
    // The message a reply belongs to: the last one sent, or the one before while replies to its
    // copies are still due; null when none.
    Sent* repliedTo(const runtime::tMessage& m, bool ack);
    Sent sent_;
    Sent previous_;
    Clock::time_point lastSent_{};
    platform::UdpEndpoint socket_;
    std::vector<Received> received_;
    std::vector<std::string> faults_;
    std::size_t acks_ = 0;
    std::size_t answers_ = 0;
    FrameCheck check_;
};

}  // namespace ravlin::testkit::ip24
