/*
 * Fits the two simulated terminal kinds to the TerminalDemo interface: one carries messages
 * through a simulated base station's radio, the other through its own UDP socket. Each passes
 * address, synchro, screen, send and repeat straight through and differs only in how answers are
 * filtered. The factory functions hand them out as TerminalDemo.
 */
#include "TerminalDemo.h"

#include "runtimehost/SimTerminalKvt.h"
#include "testkit/ip24/SimTerminal24.h"

namespace ravlin::testkit::demos {
namespace {

// Messages go out as radio frames queued at the station, which hands them over on its next poll;
// answers are the station's data for this device.
class TerminalKvt : public TerminalDemo {
public:
    TerminalKvt(BaseStationSim& sim, std::uint16_t station, std::int16_t dev, std::int16_t address)
        : t_(sim, station, dev, address) {}

    std::int16_t address() const override { return t_.address(); }
    std::int16_t synchro() const override { return t_.synchro(); }
    void setScreen(std::int16_t screen) override { t_.setScreen(screen); }
    void send(int mode, const std::string& data) override { t_.send(mode, data); }
    void repeat() override { t_.repeat(); }
    std::vector<runtime::tMessage> answers() override
    {
        std::vector<runtime::tMessage> out;
        // Acknowledgements are skipped. An answer with iFlag 0 moves the terminal to that answer's
        // screen, so the next send leaves from it.
        for (auto& m : t_.take()) {
            if (m.sContent == "<ACK>")
                continue;
            if (m.iFlag == 0)
                t_.setScreen(m.iScreen);
            out.push_back(std::move(m));
        }
        return out;
    }

private:
    SimTerminalKvt t_;
};

class Terminal24 : public TerminalDemo {
public:
    Terminal24(const std::string& ip, std::uint16_t port, std::int16_t address) : t_(ip, port, address) {}
    platform::NetResult open() { return t_.open(); }

    std::int16_t address() const override { return t_.address(); }
    std::int16_t synchro() const override { return t_.synchro(); }
    void setScreen(std::int16_t screen) override { t_.setScreen(screen); }
    void send(int mode, const std::string& data) override { t_.send(mode, data); }
    void repeat() override { t_.repeat(); }
    std::vector<runtime::tMessage> answers() override
    {
        // Polls the socket first, so answers that have already arrived are taken on this call
        // rather than a later one.
        t_.poll();
        std::vector<runtime::tMessage> out;
        // A terminal drops a late reply to a message it repeated before it moved on.
        for (auto& r : t_.take())
            if (r.msg.sContent != "<ACK>" && !r.late)
                out.push_back(std::move(r.msg));
        return out;
    }
    std::vector<std::string> faults() const override { return t_.faults(); }

private:
    ip24::SimTerminal24 t_;
};

}  // namespace

std::unique_ptr<TerminalDemo> terminalKvt(BaseStationSim& sim, std::uint16_t station, std::int16_t dev,
                                          std::int16_t address)
{
    return std::make_unique<TerminalKvt>(sim, station, dev, address);
}

std::unique_ptr<TerminalDemo> terminal24(const std::string& ip, std::uint16_t port, std::int16_t address,
                                         std::string& erreur)
{
    auto t = std::make_unique<Terminal24>(ip, port, address);
    // The socket opens here rather than in the constructor, so a failure can be returned with its
    // reason instead of a terminal.
    const auto r = t->open();
    if (!r.ok()) {
        erreur = r.what;
        return nullptr;
    }
    return t;
}

}  // namespace ravlin::testkit::demos
