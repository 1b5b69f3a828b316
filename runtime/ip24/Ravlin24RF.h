#pragma once
// The 2.4 GHz runtime control: serves the screens of a .ecr file to terminals that talk UDP.
// Every terminal message is acknowledged; TimerControleEnvoi sends one queued datagram a
// millisecond and TimerControleTraitement hands one terminal message a millisecond to the host as
// Transition. The timers tick only while a queue holds work, so an idle control costs nothing
// between datagrams. Everything runs on the thread of the event loop given at construction, the
// host's thread; the control must be destroyed there.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ip24/NetworkSettings.h"
#include "runtime/ip24/OwnAddresses.h"
#include "platform/events/Clock.h"
#include "platform/events/EventLoop.h"
#include "platform/net/UdpEndpoint.h"
#include "runtime/common/ControlCore.h"

namespace ravlin::platform {
class UdpWatcher;
}

namespace ravlin::runtime {

class Ravlin24RF : public ControlCore {
public:
    explicit Ravlin24RF(platform::EventLoop& loop, const platform::Clock& clock = platform::SteadyClock::instance());
    ~Ravlin24RF() override;

    // The first terminal with that address: its IP address text, "" when none.
    std::string GetIP(std::int16_t iTermAddress) const;
    iSdScrStatus SendScreen(std::int16_t iTerAdress, std::int16_t iNextScreen);
    // lLocalPort 0 binds a free port and gives it back.
    iConstOpenRF OpenRF(const std::string& sCheminFichierECR, std::int32_t& lLocalPort);
    void CloseRF();
    iStatus Status() const { return status(); }

    // Settings used by the next OpenRF; without them OpenRF reads the user's settings.
    void setNetworkSettings(NetworkSettings settings) { network_ = std::move(settings); }

    std::int32_t UdpPort() const { return udpPort_; }

    // Events of the endpoint and the two timers.
    void MaSocket_DataArrival(const platform::Datagram& datagram);
    void TimerControleEnvoi_Timer();
    void TimerControleTraitement_Timer();

    static constexpr int kTimerIntervalMs = 1;
    // Datagrams one tick sends at most, each to another terminal, while it repays ticks missed.
    static constexpr int kMaxSendsPerTick = 4;
    // Ticks owed at most: a longer stall is not made up.
    static constexpr double kMaxSendCredit = 1000;

protected:
    tMessage parseItem(std::string_view item) const override { return ParseIpMessage(item); }
    std::string itemOf(const tMessage& msg) const override { return IpItem(msg); }
    void traceEvent(const tMessage& msg, const ModeData& md) const override;
    void traceRepeat(const tMessage& msg, bool answeredAgain) const override;
    void traceNew(const tMessage& msg, const ModeData& md, bool newTerminal) const override;
    void traceEviction(const tTerminal& t) const override;
    void traceAnswerHeld(const tMessage& msg) const override;

private:
    bool OpenSocket(std::int32_t& port);
    void CloseSocket();
    void readDatagrams();
    void send(const std::string& item);
    // Starts the timers when a queue holds work and parks them when both are empty.
    void pace();
    void stopTimers();

    platform::EventLoop& loop_;
    const platform::Clock& clock_;
    std::optional<NetworkSettings> network_;
    NetworkSettings active_;
    platform::UdpEndpoint MaSocket;
    std::unique_ptr<platform::UdpWatcher> watcher_;
    std::int32_t udpPort_ = 0;
    // One loop timer serves TimerControleTraitement and TimerControleEnvoi, in that order: both
    // tick every millisecond, and a tick then costs one wakeup, not two.
    std::optional<platform::EventLoop::TimerId> tick_;
    // Sends owed by the 1 ms send timer: ticks missed while the process waited are repaid a few
    // datagrams a tick, as far as the queue holds datagrams.
    double sendCredit_ = 0;
    platform::Clock::time_point lastSendTick_{};
    OwnAddresses ownAddresses_{clock_};
};

}  // namespace ravlin::runtime
