/*
 * Runs the maintenance exchanges a host asks for outside the polling loop: a single poll, a single
 * data frame and a program download from a hex file, each aimed at the station in the handle's
 * cmdTarget. Each goes through withLine, which takes the line mutex within five seconds or returns
 * the given failure value, so none of them interleaves with a polling or command exchange. The
 * download first counts the file's records without sending anything. It then rewinds the same open
 * file and sends each data record in frames of at most 241 bytes behind a four-byte address,
 * telling progress after each record.
 */
#include "Library.h"
#include "platform/files/TextFile.h"

namespace qdx {

template <class F>
int32_t Maintenance::withLine(F&& f, int32_t failure) {
    // The lock is deferred so lockWithin can poll for it; the guard lets the line go when f
    // returns.
    std::unique_lock<std::recursive_timed_mutex> line(lib.lineMutex_, std::defer_lock);
    // After five seconds without the line, for example while a download holds it, f is never
    // called and failure is returned.
    if (!lockWithin(line, milliseconds(5000))) return failure;
    return f();
}

int32_t Maintenance::singlePoll(QDXPH* h, uint8_t* buffer, uint16_t* length) {
    const uint16_t target = h->cmdTarget;
    return withLine([&]() -> int32_t {
        uint8_t buf[FrameLink::kMaxAnswerData];
        int len = 0;
        // The outcome goes to handleOutcome with the station's descriptor before it is judged, so
        // a failed poll is recorded against the station too.
        const int r = lib.book.pollWithRetry(target, buf, len);
        StationDescriptor* st = lib.book.station(target);
        lib.book.handleOutcome(r, st, true);
        if (r != kOk) {
            lib.notices.error(QDX_ERR_HW_EXCHANGE);
            return 0;
        }
        // Only len bytes are copied, so the caller's buffer must hold up to
        // FrameLink::kMaxAnswerData; a null buffer or length skips its copy.
        if (buffer && len > 0) std::memcpy(buffer, buf, static_cast<size_t>(len));
        if (length) *length = static_cast<uint16_t>(len);
        return 1;
    }, 0);
}

int32_t Maintenance::singleData(QDXPH* h, const uint8_t* bytes, uint16_t length) {
    const uint16_t target = h->cmdTarget;
    return withLine([&]() -> int32_t {
        // Same path as singlePoll, but it sends bytes and has no answer to copy back.
        const int r = lib.book.sendDataWithRetry(target, bytes, length);
        StationDescriptor* st = lib.book.station(target);
        lib.book.handleOutcome(r, st, true);
        if (r != kOk) {
            lib.notices.error(QDX_ERR_HW_EXCHANGE);
            return 0;
        }
        return 1;
    }, 0);
}

FILE* Maintenance::openProgramFile(const char* fileName) {
    if (!fileName) return nullptr;
    const int fd = ravlin::platform::openRegularFile(fileName);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, "rb");
    // If the stream cannot be made, the descriptor is closed here so it does not leak.
    if (!f) ::close(fd);
    return f;
}

int Maintenance::sendHexRecord(HexParser& parser, uint16_t target, FILE* f, bool countOnly, bool& end) {
    std::string text;
    // A file that ends first, a record longer than any, or a cancel: the format error.
    if (readHexRecord(f, text, &lib.cancelLong_) != HexRead::Record) return kHexFormat;
    const HexRecord rec = parser.parse(text);
    if (!rec.valid) return kHexFormat;
    // Results from 1 to 6 are sent again, up to tries times; any other result, or a cancel, ends
    // the loop and that result is returned.
    const int tries = lib.link_.retryCount();
    if (rec.type == 1) {
        end = true;
        if (countOnly) return kOk;
        int r = kTimeout;
        for (int i = 0; i < tries; ++i) {
            r = lib.link_.sendData(target, nullptr, 0);
            if (r < 1 || r > 6 || lib.cancelLong_.load()) break;
        }
        return r;
    }
    // Only data records (type 0) send frames; other types are only parsed, and a counting pass
    // sends nothing at all.
    if (rec.type != 0 || countOnly) return kOk;
    uint32_t address = rec.absoluteAddress;
    for (size_t at = 0; at < rec.data.size();) {
        // For example, 300 data bytes at 0x1000 go out as 241 bytes at 0x1000, then 59 bytes at
        // 0x10F1.
        const size_t piece = std::min<size_t>(241, rec.data.size() - at);
        uint8_t frame[4 + 241];
        // The address goes first, lowest byte first.
        frame[0] = static_cast<uint8_t>(address & 0xFF);
        frame[1] = static_cast<uint8_t>((address >> 8) & 0xFF);
        frame[2] = static_cast<uint8_t>((address >> 16) & 0xFF);
        frame[3] = static_cast<uint8_t>(address >> 24);
        std::memcpy(frame + 4, rec.data.data() + at, piece);
        int r = kTimeout;
        for (int i = 0; i < tries; ++i) {
            r = lib.link_.sendData(target, frame, static_cast<int>(4 + piece));
            if (r < 1 || r > 6 || lib.cancelLong_.load()) break;
        }
        // A failed piece ends the record, and the rest of it is not sent.
        if (r != kOk) return r;
        at += piece;
        address += static_cast<uint32_t>(piece);
    }
    return kOk;
}

int32_t Maintenance::download(QDXPH* h, const char* fileName, int32_t setState) {
    const uint16_t target = h->cmdTarget;
    // The callbacks are taken once; progress goes through notices.emit, and only when
    // downloadProgress is set.
    auto t = lib.notices.callbacks();
    auto progress = [&](int32_t id, int32_t sent, int32_t total) {
        if (t && t->downloadProgress) lib.notices.emit([t, id, sent, total] { t->downloadProgress(id, sent, total); });
    };
    // Failures are told under failureId, for example -5 for address 2053, while progress during
    // the send uses st->id().
    const int32_t failId = failureId(target);
    return withLine([&]() -> int32_t {
        // A line close or a release ends the download at its next exchange.
        lib.link_.setCancel(&lib.cancelLong_);
        // Clears the cancel pointer on every return from this lambda, so later exchanges on the
        // link are not ended by cancelLong_.
        struct Uncancel {
            FrameLink& link;
            ~Uncancel() { link.setCancel(nullptr); }
        } uncancel{lib.link_};
        StationDescriptor* st = lib.book.station(target);
        if (!st) {
            lib.notices.error(QDX_ERR_STATION_DESCRIPTOR);
            return 0;
        }
        // A station left in polling mode with an answer delivered is acknowledged first; if that
        // fails, nothing is sent.
        if (st->lastIsMode() && st->delivered && lib.book.acknowledgeStation(st) != kOk) {
            lib.notices.error(QDX_ERR_DOWNLOAD_FILE);
            progress(failId, 0, 0);
            return 0;
        }
        if (setState) {
            // Command 4 goes out with 200 retries; its result reaches reportTransportResult and
            // the station's health before it is judged.
            lib.link_.setRetryCount(200);
            const int r = lib.link_.sendCommandWithRetry(target, nullptr, 0, 4);
            lib.book.reportTransportResult(r);
            lib.book.updateStationHealth(true, r, target);
            if (r != kOk) {
                lib.link_.setRetryCount(3);
                lib.notices.error(QDX_ERR_DOWNLOAD_STATE);
                progress(failId, 0, 0);
                return 0;
            }
            std::this_thread::sleep_for(std::chrono::seconds(1));
            lib.book.rememberRequest(st, 4, nullptr, 0);
        }
        FILE* f = openProgramFile(fileName);
        if (!f) {
            lib.link_.setRetryCount(3);
            lib.notices.error(QDX_ERR_DOWNLOAD_FILE);
            progress(failId, 0, 0);
            return 0;
        }
        // A first pass counts records up to and including the end record, so progress can show a
        // total; it also stops at the first format error.
        HexParser counter;
        int32_t count = 0;
        for (;;) {
            bool end = false;
            if (sendHexRecord(counter, target, f, true, end) != kOk) break;
            ++count;
            if (end) break;
        }
        // The file checked above is read again from its start, not opened again by name.
        if (std::fseek(f, 0, SEEK_SET) != 0) {
            std::fclose(f);
            lib.link_.setRetryCount(3);
            lib.notices.error(QDX_ERR_DOWNLOAD_FILE);
            progress(failId, 0, count);
            return 0;
        }
        lib.link_.setRetryCount(200);
        HexParser parser;
        // A cancel that came during counting skips command 4 and takes the failure path with
        // kTimeout.
        int r = lib.cancelLong_.load() ? kTimeout : lib.link_.sendCommandWithRetry(target, nullptr, 0, 4);
        parser.resetBase();
        int32_t sent = 0;
        if (r == kOk) {
            for (;;) {
                bool end = false;
                if (lib.cancelLong_.load()) {
                    r = kTimeout;
                    break;
                }
                r = sendHexRecord(parser, target, f, false, end);
                if (r != kOk) break;
                ++sent;
                // Told after each record with the records sent and the counted total, for example
                // 3 of 120.
                progress(st->id(), sent, count);
                if (end) {
                    lib.book.rememberRequest(st, 4, nullptr, 0);
                    lib.link_.setRetryCount(3);
                    std::fclose(f);
                    return 1;
                }
            }
        }
        // The retry count goes back to 3 on every path out after it was raised to 200.
        lib.link_.setRetryCount(3);
        std::fclose(f);
        // A cancelled download does not pass r to reportTransportResult; any other failure does.
        if (!lib.cancelLong_.load()) lib.book.reportTransportResult(r);
        lib.book.rememberRequest(st, 4, nullptr, 0);
        progress(failId, 0, count);
        return 0;
    }, 0);
}

}  // namespace qdx
