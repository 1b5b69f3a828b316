#pragma once

#include "ravlin/serial/ByteLine.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace qdx {

class SerialTrace;

// Transport results of one exchange.
enum Transport : int {
    kOk = 0,
    kTimeout = 1,
    kFramingError = 2,
    kBadFormat = 3,
    kBadChecksum = 4,
    kUnexpectedSequence = 5,
    kUnexpectedSource = 6,
    kHexFormat = 7,
    kBadParameters = 10,
    kUnknownAnswer = -1,  // a refusal carrying no usable code
};

const char* transportText(int result);

// One request and its checked answer at a time over a ByteLine: framing, CRC,
// escapes, the alternating bit per station address and the command retry count.
class FrameLink {
public:
    static constexpr int kMaxAnswerData = 245;
    static constexpr int kMaxCommandArgs = 243;
    static constexpr int kMaxData = 245;

    FrameLink();

    void attach(ravlin::serial::ByteLine* line, uint32_t timeoutMs, SerialTrace* trace);
    void detach();
    bool attached() const { return line_ != nullptr; }
    uint32_t timeoutMs() const { return timeoutMs_; }

    // n >= 1 gives T = n + 1 and 0; otherwise 10.
    int setRetryCount(int n);
    int retryCount() const { return retries_; }
    void resetRetryCount() { retries_ = 20; }

    int sendCommand(uint16_t address, const uint8_t* args, int argCount, uint8_t code);
    int sendCommandWithRetry(uint16_t address, const uint8_t* args, int argCount, uint8_t code);
    // While set and true, retries stop after the current attempt (a long download being ended).
    void setCancel(const std::atomic<bool>* flag) { cancel_ = flag; }
    bool cancelled() const { return cancel_ && cancel_->load(); }
    int sendData(uint16_t address, const uint8_t* data, int len);
    int poll(uint16_t address, uint8_t* dest, int& outLen);
    int acknowledge(uint16_t address);

    // Code of the kept answer; its text (an 'n' answer) into buf, zero-terminated, at most bufSize - 1 characters.
    int readNakAnswer(char* buf, std::size_t bufSize) const;

    uint8_t alternatingBit(uint16_t address) const { return altBits_[address & 0x7FF]; }
    void resetAlternatingBits() { altBits_.fill(0); }

private:
    int transact(std::size_t requestData);
    int readRaw(uint8_t& b, bool& hadError);
    int readUnescaped(uint8_t& b);
    int finish(int result);
    int check(uint16_t address, char accepted, bool checkBit);

    ravlin::serial::ByteLine* line_ = nullptr;
    SerialTrace* trace_ = nullptr;
    uint32_t timeoutMs_ = 100;
    int retries_ = 20;
    const std::atomic<bool>* cancel_ = nullptr;
    std::array<uint8_t, 2048> altBits_{};
    std::array<uint8_t, 4 + 255> request_{};
    std::array<uint8_t, 4> answerHeader_{};
    std::array<uint8_t, kMaxAnswerData> answerData_{};
    int answerLen_ = 0;
    bool answerValid_ = false;
    std::array<uint8_t, 256> rx_{};
    std::size_t rxPos_ = 0;
    std::size_t rxLen_ = 0;
};

}  // namespace qdx
