/*
 * Runs one request-and-answer exchange at a time over a ByteLine. Each public exchange fills
 * request_ with the address bytes, type letter, length and data; transact frames and sends it and
 * reads one framed answer; check then vets the answer's source, letter and alternating bit. The
 * last answer's header and up to 245 data bytes stay in the object for poll and readNakAnswer.
 * Input passes through a 256-byte buffer that readRaw refills within the attach time-out, and
 * exchanges made before attach give kBadParameters.
 */
#include "FrameLink.h"

#include "Crc16.h"
#include "SerialTrace.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace qdx {

using ravlin::serial::SerialError;

const char* transportText(int result) {
    switch (result) {
    case kOk: return " OK ";
    case kTimeout: return " Time out ";
    case kFramingError: return " CLIENT error - Framing error ";
    case kBadFormat: return " CLIENT error - Bad frame, incorrect format ";
    case kBadChecksum: return " CLIENT error - Ckecksum failed ";
    case kUnexpectedSequence: return " CLIENT error - Unexpected sequence number/control value ";
    case kUnexpectedSource: return " CLIENT error - Unexpected source ";
    case kHexFormat: return " CLIENT error - HEX file format error ";
    case kBadParameters: return " CLIENT error - Input parameters error ";
    default: return nullptr;
    }
}

FrameLink::FrameLink() = default;

// Starts a fresh attachment: bytes buffered from a previous line are dropped, the kept answer is
// marked invalid and the retry count goes back to 20. The alternating bits are left as they are.
void FrameLink::attach(ravlin::serial::ByteLine* line, uint32_t timeoutMs, SerialTrace* trace) {
    line_ = line;
    timeoutMs_ = timeoutMs;
    trace_ = trace;
    rxPos_ = rxLen_ = 0;
    answerValid_ = false;
    retries_ = 20;
}

void FrameLink::detach() {
    line_ = nullptr;
    trace_ = nullptr;
    rxPos_ = rxLen_ = 0;
}

// n = 3 sets retries_ to 4, so sendCommandWithRetry makes up to four attempts; n below 1 leaves
// the count unchanged.
int FrameLink::setRetryCount(int n) {
    if (n < 1) return kBadParameters;
    retries_ = n + 1;
    return kOk;
}

// One byte as it comes off the line. A failing line is retried only until the
// read time-out has passed, so a vanished device ends in a time-out.
int FrameLink::readRaw(uint8_t& b, bool& hadError) {
    if (rxPos_ < rxLen_) {
        b = rx_[rxPos_++];
        if (trace_) trace_->readByte(b);
        return kOk;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        std::size_t got = 0;
        const auto r = line_->read(rx_.data(), rx_.size(), left > 0 ? static_cast<int>(left) : 0, got);
        if (r.isOk() && got > 0) {
            rxPos_ = 0;
            rxLen_ = got;
            b = rx_[rxPos_++];
            if (trace_) trace_->readByte(b);
            // A byte that arrives only after a line error during this wait is still consumed, but
            // it is reported as kFramingError.
            return hadError ? kFramingError : kOk;
        }
        if (r.code == SerialError::Timeout || (r.isOk() && got == 0)) {
            if (Clock::now() >= deadline || r.code == SerialError::Timeout) return kTimeout;
            continue;
        }
        hadError = true;
        if (Clock::now() >= deadline) return kTimeout;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int FrameLink::readUnescaped(uint8_t& b) {
    bool err = false;
    int r = readRaw(b, err);
    if (r != kOk) return r;
    // An escape byte is dropped and the byte after it is taken literally, so an escaped 0x02, 0x0D
    // or 0x1B counts as data.
    if (b == kEsc) return readRaw(b, err);
    return kOk;
}

int FrameLink::finish(int result) {
    if (trace_) trace_->endRead();
    return result;
}

int FrameLink::transact(std::size_t requestData) {
    const std::size_t bodyLen = 4 + requestData;
    uint8_t wire[kMaxWireFrame];
    const std::size_t n = buildFrame(request_.data(), bodyLen, wire);
    answerValid_ = false;
    answerLen_ = 0;
    // Everything but the closing CR goes out first, and input is flushed before the CR is written.
    // Bytes left from earlier exchanges are dropped this way, and nothing sent in reply to the
    // finished frame can be lost.
    auto w = line_->write(wire, n - 1);
    if (trace_) trace_->writeFrame(wire, n);
    rxPos_ = rxLen_ = 0;
    line_->flushInput();
    if (w.isOk()) w = line_->write(wire + n - 1, 1);
    if (trace_) trace_->beginRead();
    // A failed write is reported as a time-out, and finish still closes the trace read begun
    // above.
    if (!w.isOk()) return finish(kTimeout);

    uint8_t b = 0;
    bool found = false;
    // Up to 11 raw bytes are skipped while looking for STX. An escape pair is consumed whole, so
    // an escaped 0x02 cannot be taken as a frame start.
    for (int i = 0; i < 11 && !found; ++i) {
        bool err = false;
        int r = readRaw(b, err);
        if (r != kOk) return finish(r);
        if (b == kEsc) {
            r = readRaw(b, err);
            if (r != kOk) return finish(r);
            continue;
        }
        found = b == kStx;
    }
    if (!found) {
        rxPos_ = rxLen_ = 0;
        line_->flushInput();
        return finish(kBadFormat);
    }
    uint8_t head[4];
    for (auto& h : head) {
        const int r = readUnescaped(h);
        if (r != kOk) return finish(r);
    }
    // The running CRC covers the header, the data and both received CRC bytes; a good frame leaves
    // 0.
    uint16_t crc = crc16(head, 4);
    const int len = head[3];
    for (int i = 0; i < len; ++i) {
        const int r = readUnescaped(b);
        if (r != kOk) return finish(r);
        crc = crc16(&b, 1, crc);
        // Data beyond 245 bytes still feed the CRC and are read off the line, so the whole frame
        // is consumed before it is rejected below.
        if (i < kMaxAnswerData) answerData_[static_cast<std::size_t>(i)] = b;
    }
    for (int i = 0; i < 2; ++i) {
        const int r = readUnescaped(b);
        if (r != kOk) return finish(r);
        crc = crc16(&b, 1, crc);
    }
    if (crc != 0) return finish(kBadChecksum);
    bool err = false;
    const int r = readRaw(b, err);
    if (r != kOk) return finish(r);
    if (b != kCr) return finish(kBadFormat);
    // Only 245 data bytes fit an answer; a longer one cannot be passed on whole.
    if (len > kMaxAnswerData) return finish(kBadFormat);
    std::memcpy(answerHeader_.data(), head, 4);
    answerLen_ = len;
    answerValid_ = true;
    return finish(kOk);
}

int FrameLink::check(uint16_t address, char accepted, bool checkBit) {
    if (answerHeader_[0] != (address & 0xFF) || answerHeader_[1] != (address >> 8)) return kUnexpectedSource;
    const char letter = static_cast<char>(answerHeader_[2] & 0x7F);
    // A refusal ('n') returns the station's code from its first data byte, which may be any value
    // from 1 to 255. An empty refusal, or code 0, gives kUnknownAnswer.
    if (letter == 'n') {
        if (answerLen_ < 1 || answerData_[0] == 0) return kUnknownAnswer;
        return answerData_[0];
    }
    if (letter != accepted) return kUnexpectedSequence;
    if (checkBit) {
        // Each address from 2048 to 4095 has one bit, at index address - 2048. For example, after
        // sendCommand clears it, poll sends 'p' (0x70) and must get 'd' with bit 7 clear; the bit
        // then flips to 0x80, so the next poll goes out as 0xF0.
        uint8_t& bit = altBits_[address - 2048u];
        if ((answerHeader_[2] & 0x80) != bit) return kUnexpectedSequence;
        bit ^= 0x80;
    }
    return kOk;
}

int FrameLink::sendCommand(uint16_t address, const uint8_t* args, int argCount, uint8_t code) {
    if (!line_ || address < 2048 || address > 4095 || argCount < 0 || argCount > kMaxCommandArgs ||
        (argCount > 0 && !args))
        return kBadParameters;
    // A command restarts the station's alternating sequence at 0, and its 'a' answer is not
    // checked against the bit.
    altBits_[address - 2048u] = 0;
    request_[0] = static_cast<uint8_t>(address & 0xFF);
    request_[1] = static_cast<uint8_t>(address >> 8);
    request_[2] = 'c';
    request_[3] = static_cast<uint8_t>(argCount + 1);
    request_[4] = code;
    if (argCount > 0) std::memcpy(&request_[5], args, static_cast<std::size_t>(argCount));
    const int r = transact(static_cast<std::size_t>(argCount + 1));
    if (r != kOk) return r;
    return check(address, 'a', false);
}

int FrameLink::sendCommandWithRetry(uint16_t address, const uint8_t* args, int argCount, uint8_t code) {
    int r = kTimeout;
    for (int attempt = 0; attempt < retries_; ++attempt) {
        r = sendCommand(address, args, argCount, code);
        // Results from 1 to 6 are tried again, up to retries_ attempts in all. Success, any other
        // result or a set cancel flag ends the loop.
        if (r < 1 || r > 6 || cancelled()) break;
    }
    return r;
}

int FrameLink::sendData(uint16_t address, const uint8_t* data, int len) {
    if (!line_ || address < 2048 || address > 4095 || len < 0 || len > kMaxData || (len > 0 && !data))
        return kBadParameters;
    request_[0] = static_cast<uint8_t>(address & 0xFF);
    request_[1] = static_cast<uint8_t>(address >> 8);
    request_[2] = static_cast<uint8_t>('d' | altBits_[address - 2048u]);
    request_[3] = static_cast<uint8_t>(len);
    if (len > 0) std::memcpy(&request_[4], data, static_cast<std::size_t>(len));
    const int r = transact(static_cast<std::size_t>(len));
    if (r != kOk) return r;
    return check(address, 'a', true);
}

int FrameLink::poll(uint16_t address, uint8_t* dest, int& outLen) {
    outLen = 0;
    if (!line_ || address < 2048 || address > 4095) return kBadParameters;
    request_[0] = static_cast<uint8_t>(address & 0xFF);
    request_[1] = static_cast<uint8_t>(address >> 8);
    request_[2] = static_cast<uint8_t>('p' | altBits_[address - 2048u]);
    request_[3] = 0;
    const int r = transact(0);
    if (r != kOk) return r;
    const int c = check(address, 'd', true);
    if (c != kOk) return c;
    // dest needs room for 245 bytes, the most that transact keeps.
    if (dest && answerLen_ > 0) std::memcpy(dest, answerData_.data(), static_cast<std::size_t>(answerLen_));
    outLen = answerLen_;
    return kOk;
}

int FrameLink::acknowledge(uint16_t address) {
    if (!line_ || address < 2048 || address > 4095) return kBadParameters;
    request_[0] = static_cast<uint8_t>(address & 0xFF);
    request_[1] = static_cast<uint8_t>(address >> 8);
    request_[2] = static_cast<uint8_t>('a' | altBits_[address - 2048u]);
    request_[3] = 0;
    const int r = transact(0);
    if (r != kOk) return r;
    return check(address, 'a', true);
}

int FrameLink::readNakAnswer(char* buf, std::size_t bufSize) const {
    if (!line_) return kBadParameters;
    if (buf && bufSize > 0) buf[0] = 0;
    // Gives 0, and leaves any passed buf empty, unless the kept answer is a refusal with at least
    // one data byte.
    if (!answerValid_ || (answerHeader_[2] & 0x7F) != 'n' || answerLen_ < 1) return 0;
    if (buf && bufSize > 0) {
        std::size_t k = 0;
        for (int i = 1; i < answerLen_ && k + 1 < bufSize; ++i) buf[k++] = static_cast<char>(answerData_[static_cast<std::size_t>(i)]);
        buf[k] = 0;
    }
    return answerData_[0];
}

}  // namespace qdx
