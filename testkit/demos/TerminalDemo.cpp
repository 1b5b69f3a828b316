#include "TerminalDemo.h"

#include "basestation/BaseStationSim.h"
#include "runtime/common/MessageCodec.h"
#include "testkit/ip24/SimTerminal24.h"

namespace ravlin::testkit::demos {
namespace {

// Messages go out as radio frames queued at the station, which hands them over on its next poll;
// answers are the station's data for this device.
class TerminalKvt : public TerminalDemo {
public:
    TerminalKvt(BaseStationSim& sim, std::uint16_t station, std::int16_t dev, std::int16_t address)
        : sim_(sim), station_(station), dev_(dev), address_(address) {}

    std::int16_t address() const override { return address_; }
    std::int16_t synchro() const override { return synchro_; }
    void setScreen(std::int16_t screen) override { screen_ = screen; }

    void send(int mode, const std::string& data) override
    {
        synchro_ = static_cast<std::int16_t>(synchro_ % 999 + 1);
        runtime::tMessage m;
        m.iTermAddress = address_;
        m.iSynchro = synchro_;
        m.sEchoCode = "K" + std::to_string(synchro_ % 10) + "Q";
        m.iScreen = screen_;
        m.sContent = std::to_string(mode) + data;
        last_ = runtime::BuildMessageBody(m);
        repeat();
    }
    void repeat() override
    {
        sim_.queueTerminalFrame(station_, BaseStationSim::terminalFrame(static_cast<std::uint16_t>(dev_), 4,
                                                                        counter_++, Bytes(last_.begin(), last_.end())));
    }
    std::vector<runtime::tMessage> answers() override
    {
        std::vector<runtime::tMessage> out;
        const auto data = sim_.dataReceivedSince(station_, seen_);
        seen_ += data.size();
        for (const Bytes& d : data) {
            // Device number (16-bit), flags (0x80: digit pairs packed), header word, data.
            if (d.size() < 5 || (d[0] | (d[1] << 8)) != dev_)
                continue;
            const std::string body = BaseStationSim::terminalText(d);
            runtime::tMessage m = runtime::ParseIpMessage("|" + body);
            if (m.sContent == "<ACK>")
                continue;
            if (m.iFlag == 0)
                screen_ = m.iScreen;
            out.push_back(std::move(m));
        }
        return out;
    }

private:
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
        t_.poll();
        std::vector<runtime::tMessage> out;
        for (auto& r : t_.take())
            if (r.msg.sContent != "<ACK>")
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
    const auto r = t->open();
    if (!r.ok()) {
        erreur = r.what;
        return nullptr;
    }
    return t;
}

}  // namespace ravlin::testkit::demos
