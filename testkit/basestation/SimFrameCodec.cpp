/*
 * encodeSimFrame builds a plain body of little-endian address, type, length byte, data and
 * big-endian CRC. It then prefixes every STX, CR or ESC byte with ESC and wraps the result in STX
 * and CR. SimFrameDecoder undoes this one byte at a time through three states. Idle counts noise
 * until an STX, Body unescapes and collects until the length byte says the body is complete, and
 * Cr expects the closing CR and checks the CRC. pendingRaw_ gathers the wire bytes of the frame in
 * progress and is copied to raw_ whenever a frame ends, well or badly.
 */
#include "basestation/SimFrameCodec.h"

#include "basestation/SimCrc.h"

namespace ravlin::testkit {

namespace {

bool needsEscape(std::uint8_t b)
{
    return b == kSimStx || b == kSimCr || b == kSimEsc;
}

void putEscaped(Bytes& out, std::uint8_t b)
{
    if (needsEscape(b))
        out.push_back(kSimEsc);
    out.push_back(b);
}

} // namespace

Bytes encodeSimFrame(const SimFrame& frame)
{
    Bytes plain;
    plain.reserve(frame.data.size() + 4);
    plain.push_back(static_cast<std::uint8_t>(frame.address & 0xFF));
    plain.push_back(static_cast<std::uint8_t>(frame.address >> 8));
    plain.push_back(frame.type);
    plain.push_back(static_cast<std::uint8_t>(frame.data.size()));
    plain.insert(plain.end(), frame.data.begin(), frame.data.end());
    // The CRC covers address, type, length and data, before escaping.
    const std::uint16_t crc = SimCrc::compute(plain.data(), plain.size());
    plain.push_back(static_cast<std::uint8_t>(crc >> 8));
    plain.push_back(static_cast<std::uint8_t>(crc & 0xFF));

    Bytes wire;
    // Worst case: every byte escaped, plus STX and CR.
    wire.reserve(plain.size() * 2 + 2);
    wire.push_back(kSimStx);
    for (std::uint8_t b : plain)
        putEscaped(wire, b);
    wire.push_back(kSimCr);
    return wire;
}

void SimFrameDecoder::reset()
{
    // raw_, frame_ and noise_ are kept, so a caller can still read them after feed has returned.
    state_ = State::Idle;
    escaped_ = false;
    pendingRaw_.clear();
    body_.clear();
}

void SimFrameDecoder::startFrame()
{
    state_ = State::Body;
    escaped_ = false;
    body_.clear();
    // The raw copy starts with the STX that opened the frame.
    pendingRaw_.assign(1, kSimStx);
}

SimFrameDecoder::Status SimFrameDecoder::feed(std::uint8_t byte)
{
    switch (state_) {
    case State::Idle:
        if (byte == kSimStx)
            startFrame();
        else
            ++noise_;
        return Status::None;

    case State::Body:
        if (!escaped_ && byte == kSimStx) {
            // A bare STX can only start a frame: the one in progress was cut short.
            raw_ = pendingRaw_;
            startFrame();
            return Status::BadFormat;
        }
        // Raw bytes keep the escapes as sent, unlike body_.
        pendingRaw_.push_back(byte);
        // An unescaped CR before the body is complete means the frame was cut short.
        if (!escaped_ && byte == kSimCr) {
            raw_ = pendingRaw_;
            reset();
            return Status::BadFormat;
        }
        if (!escaped_ && byte == kSimEsc) {
            escaped_ = true;
            return Status::None;
        }
        escaped_ = false;
        body_.push_back(byte);
        // The body is 4 header bytes, then data, then 2 CRC bytes; a length byte of 3 completes it
        // at 9 bytes. Bytes after that are not unescaped.
        if (body_.size() >= 4 && body_.size() == std::size_t{6} + body_[3])
            state_ = State::Cr;
        return Status::None;

    case State::Cr: {
        pendingRaw_.push_back(byte);
        raw_ = pendingRaw_;
        // Any byte but CR fails the frame; an STX also starts a new one and is removed from raw_
        // so that raw_ holds only the failed frame.
        if (byte != kSimCr) {
            reset();
            if (byte == kSimStx) {
                raw_.pop_back();
                startFrame();
            }
            return Status::BadFormat;
        }
        // frame_ is filled even when the CRC is bad, so a BadCrc frame can be inspected.
        frame_.address = static_cast<std::uint16_t>(body_[0] | (body_[1] << 8));
        frame_.type = body_[2];
        frame_.data.assign(body_.begin() + 4, body_.end() - 2);
        // Run over the body including its own big-endian CRC, the CRC comes out as 0 when the
        // frame is intact.
        const bool crcOk = SimCrc::compute(body_.data(), body_.size()) == 0;
        reset();
        return crcOk ? Status::Frame : Status::BadCrc;
    }
    }
    return Status::None;
}

} // namespace ravlin::testkit
