#include "TransferThreadProc.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>

#include "CSerialLine.h"
#include "ProgramFile.h"

namespace {

constexpr std::uint8_t kAck = 0x06;
constexpr unsigned kHandshakeBaud = 19200;
constexpr unsigned kEvenParity = 2;
constexpr unsigned kSevenBits = 7;
constexpr unsigned kOneStopBit = 0;
constexpr unsigned kLineTimeoutMs = 100;
constexpr int kHandshakeTries = 3;
constexpr int kAckReads = 50;
constexpr int kMaxBanks = 10;

struct Speed {
    char code;
    unsigned baud;
};
constexpr Speed kSpeeds[] = {{'5', 9600}, {'6', 19200}, {'8', 38400}, {'9', 57600}};
constexpr int kFastestSpeed = 3;

enum class AckResult { Acknowledged, Aborted, TimedOut };

AckResult waitForAck(CSerialLine& line, const std::atomic<bool>& abort, const TransferSleeper& sleep)
{
    int counter = kAckReads;
    std::uint8_t b = line.ReadByte();
    while (b != kAck) {
        if (abort.load())
            return AckResult::Aborted;
        if (--counter == 0)
            break;
        sleep(10);
        b = line.ReadByte();
    }
    if (abort.load())
        return AckResult::Aborted;
    return counter == 0 ? AckResult::TimedOut : AckResult::Acknowledged;
}

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

} // namespace

void sleepMilliseconds(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int TransferThreadProc(TransferRequest request, const std::atomic<bool>& abort, TransferListener& listener,
                       const TransferSleeper& sleep)
{
    auto line = std::make_unique<CSerialLine>();
    if (!line->Open(static_cast<unsigned>(request.comNumber + 1) & 0xFFu, kHandshakeBaud, kEvenParity, kSevenBits,
                    kOneStopBit, kLineTimeoutMs)) {
        listener.sent({TN_ERR_OPEN_LINE, line->m_dwLastError, {}, {}});
        return -1;
    }
    // An index from outside (a hand-edited setting) never reads past the table.
    const Speed speed = kSpeeds[request.baudRate >= 0 && request.baudRate <= kFastestSpeed ? request.baudRate
                                                                                            : kFastestSpeed];
    const std::string handshake{'*', 'b', speed.code, '#'};
    std::string path = std::move(request.path);

    const bool multiBank = !path.empty() && path.back() == '0';
    int bankCount = 1;
    if (multiBank) {
        bankCount = 0;
        while (bankCount < kMaxBanks) {
            path.back() = static_cast<char>('0' + bankCount);
            if (!fileExists(path))
                break;
            ++bankCount;
        }
        listener.sent({TN_BANK_COUNT, bankCount, {}, {}});
        if (bankCount == 0) {
            // Nothing can be sent: that is a failure, not a finished transfer.
            path.back() = '0';
            line.reset();
            listener.posted({TN_ERR_OPEN_FILE, 0, path, {}});
            return -1;
        }
    }

    bool aborted = false;
    const auto abortNow = [&] {
        listener.sent({TN_ABORTED, 0, {}, {}});
        aborted = true;
    };
    for (int bank = 0; bank < bankCount && !aborted; ++bank) {
        if (abort.load()) {
            abortNow();
            break;
        }
        line->SetBaudRate(kHandshakeBaud);
        for (int attempt = 0; attempt < kHandshakeTries && !abort.load(); ++attempt) {
            if (!line->WriteString(handshake)) {
                const unsigned error = line->m_dwLastError;
                line.reset();
                listener.posted({TN_ERR_HANDSHAKE, error, {}, {}});
                return -1;
            }
            if (line->ReadByte() == kAck) {
                line->SetBaudRate(speed.baud);
                break;
            }
        }
        sleep(100);
        if (multiBank) {
            path.back() = static_cast<char>('0' + bank);
            listener.sent({TN_BANK_START, bank + 1, {}, {}});
        }
        // An abort from here on still ends the bank as usual.
        do {
            if (abort.load()) {
                abortNow();
                break;
            }
            // Only a regular file, opened without blocking; counting it reads the whole file, so
            // it heeds the abort request too.
            ProgramFile file;
            file.setCancel(&abort);
            std::string reason;
            ProgramFile::Count count;
            if (file.open(path, &reason)) {
                count = file.count();
                if (file.status() == ProgramFile::Status::Cancelled) {
                    abortNow();
                    break;
                }
                reason = file.statusText();
                // A file with nothing to send is no program: the terminal would be left without one.
                if (reason.empty() && count.lines == 0)
                    reason = "holds no line to send";
            }
            if (!reason.empty()) {
                file.close();
                line.reset();
                listener.posted({TN_ERR_OPEN_FILE, bank, path, reason});
                return -1;
            }
            listener.sent({TN_FILE_LINES, static_cast<std::int64_t>(count.lines), {}, {}});
            listener.sent({TN_FILE_BYTES, static_cast<std::int64_t>(count.bytes), {}, {}});
            listener.sent({TN_FILE_NAME, 0, path, {}});

            std::uint64_t bytesSent = 0;
            std::string text;
            for (std::uint64_t n = 0; n < count.lines; ++n) {
                if (!file.nextLine(text)) {
                    // Cancelled, or the file was cut short since it was counted: that ends the bank.
                    if (file.status() == ProgramFile::Status::Cancelled)
                        abortNow();
                    break;
                }
                bytesSent += text.size();
                if (text.back() == '\n')
                    text.pop_back();
                text += "\r\n";
                if (!line->WriteString(text)) {
                    const unsigned error = line->m_dwLastError;
                    file.close();
                    line.reset();
                    listener.posted({TN_ERR_WRITE, error, {}, {}});
                    return -1;
                }
                const AckResult ack = waitForAck(*line, abort, sleep);
                if (ack == AckResult::Aborted) {
                    file.close();
                    abortNow();
                    break;
                }
                if (ack == AckResult::TimedOut) {
                    file.close();
                    line.reset();
                    listener.posted({TN_ERR_TIMEOUT, 0, {}, {}});
                    return -1;
                }
                listener.sent({TN_PROGRESS, static_cast<std::int64_t>(bytesSent), {}, {}});
            }
        } while (false);
        if (multiBank) {
            std::uint8_t discard[50];
            line->Read(discard, sizeof discard);
            sleep(2000);
        }
    }
    line->Close();
    listener.posted({TN_FINISHED, 0, {}, {}});
    return 0;
}
