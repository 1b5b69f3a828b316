#pragma once
// The base-station runtime control: serves the screens of a .ecr file to radio terminals behind
// the base-station network of a .kvt file, through the radio link control Korvanet1 it hosts.
// The link control's data events are its only clock: each one takes the terminal's message,
// then hands the oldest waiting message to the host as Transition and sends the oldest waiting
// answer, which reaches its terminal only during that terminal's own data event. Everything runs
// on the thread of the event loop given at construction, the host's thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/events/EventLoop.h"
#include "radio/linkcontrol/QDXCCTL.h"
#include "runtime/common/ControlCore.h"

namespace ravlin::runtime {

class RavlinKvtRF : public ControlCore, private linkcontrol::IQDXCCTLEvents {
public:
    using ErrorListener = std::function<void(std::int16_t ErrorID, const std::string& ErrorDesc)>;

    explicit RavlinKvtRF(platform::EventLoop& loop, linkcontrol::QDXCCTLOptions options = {});
    ~RavlinKvtRF() override;

    // The radio identity of the first terminal with that address; 9999 and 9999 when none.
    tID GetID(std::int16_t& iTermAddress) const;
    iSdScrStatus SendScreen(std::int16_t iTerAdress, std::int16_t iNextScreen);
    iConstOpenRF OpenRF(const std::string& sCheminFichierECR, const std::string& sCheminFichierKVT);
    void CloseRF();

    void setErrorListener(ErrorListener listener) { error_ = std::move(listener); }
    linkcontrol::QDXCCTL& Korvanet1() { return *korvanet_; }
    // The terminal range of the .kvt file last applied.
    std::int16_t FirstDevice() const { return firstDevice_; }
    std::int16_t LastDevice() const { return lastDevice_; }

    // Events of Korvanet1.
    void Korvanet1_DataEvent(std::int16_t SatID, std::int16_t DevID, std::int32_t Kind);
    void Korvanet1_LostFrameEvent(std::int16_t DevID, std::int32_t NumLostFrame);
    void Korvanet1_ErrorEvent(std::int16_t ErrorID, const std::string& ErrorDesc);

protected:
    tMessage parseItem(std::string_view item) const override { return ParseKvtMessage(item); }
    std::string itemOf(const tMessage& msg) const override { return KvtItem(msg); }
    void traceEvent(const tMessage& msg, const ModeData& md) const override;
    void traceRepeat(const tMessage& msg, bool answeredAgain) const override;
    void traceNew(const tMessage& msg, const ModeData& md, bool newTerminal) const override;

private:
    void DataEvent(std::int16_t s, std::int16_t d, std::int32_t k) override { Korvanet1_DataEvent(s, d, k); }
    void LostFrameEvent(std::int16_t d, std::int32_t n) override { Korvanet1_LostFrameEvent(d, n); }
    void ErrorEvent(std::int16_t id, const std::string& text) override { Korvanet1_ErrorEvent(id, text); }

    bool LoadKvtConfig(const std::string& path);
    bool StartPolling();
    void StopPolling();
    std::string GetStatusText() const;
    void SendNextMessage();
    void step(const std::string& text) const { trace_.step(text + " - "); }

    std::unique_ptr<linkcontrol::QDXCCTL> korvanet_;
    ErrorListener error_;
    std::int16_t lastErrorID_ = 0;
    std::int16_t firstDevice_ = 0;
    std::int16_t lastDevice_ = 0;
};

}  // namespace ravlin::runtime
