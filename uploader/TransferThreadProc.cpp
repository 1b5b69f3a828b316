#include "TransferThreadProc.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <unistd.h>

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

// Why the file of a bank cannot be had ("No such file or directory", ...); empty when it exists.
std::string missingReason(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0 ? std::string() : std::string(std::strerror(errno));
}

} // namespace

void sleepMilliseconds(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int TransferThreadProc(TransferRequest request, const std::atomic<bool>& abort, TransferListener& listener,
                       const TransferSleeper& sleep, ravlin::serial::PortLine* given)
{
    auto line = given ? std::make_unique<CSerialLine>(*given) : std::make_unique<CSerialLine>();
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
    // The path of one bank: its number is the path's last character.
    const auto bankPath = [&](int bank) -> const std::string& {
        if (multiBank)
            path.back() = static_cast<char>('0' + bank);
        return path;
    };
    // A bank file that cannot be sent ends the transfer, the line closed first.
    const auto refuseBank = [&](int bank, const std::string& reason) {
        line.reset();
        listener.posted({TN_ERR_OPEN_FILE, bank, bankPath(bank), reason});
        return -1;
    };
    int bankCount = 1;
    if (multiBank) {
        bankCount = 0;
        std::string reason;
        while (bankCount < kMaxBanks && (reason = missingReason(bankPath(bankCount))).empty())
            ++bankCount;
        listener.sent({TN_BANK_COUNT, bankCount, {}, {}});
        // Nothing can be sent: that is a failure, not a finished transfer.
        if (bankCount == 0)
            return refuseBank(0, reason);
    }

    // Every bank is opened and read through before the first handshake: a set the terminal
    // cannot take whole is refused before the terminal holds part of it. The files stay open, so
    // each bank sent is the file checked. An abort here is seen as the first bank starts.
    std::array<ProgramFile, kMaxBanks> files;
    for (int bank = 0; bank < bankCount; ++bank) {
        ProgramFile& file = files[static_cast<std::size_t>(bank)];
        file.setCancel(&abort);
        std::string reason;
        if (file.open(bankPath(bank), &reason)) {
            file.count();
            if (file.status() == ProgramFile::Status::Cancelled)
                break;
            reason = file.statusText();
        }
        if (!reason.empty())
            return refuseBank(bank, reason);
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
            bankPath(bank);
            listener.sent({TN_BANK_START, bank + 1, {}, {}});
        }
        // An abort from here on still ends the bank as usual.
        do {
            if (abort.load()) {
                abortNow();
                break;
            }
            // Counted again as the bank starts: the totals are those of the file as it is sent.
            ProgramFile& file = files[static_cast<std::size_t>(bank)];
            const ProgramFile::Count count = file.count();
            if (file.status() == ProgramFile::Status::Cancelled) {
                abortNow();
                break;
            }
            // Only a file changed since it was checked fails here.
            if (const std::string reason = file.statusText(); !reason.empty())
                return refuseBank(bank, reason);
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
        files[static_cast<std::size_t>(bank)].close();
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
