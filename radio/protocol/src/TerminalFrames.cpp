/*
 * Routes the terminal frames that polling brings in. Type 0 frames, and the first frame of a
 * two-way exchange, go through the terminal's TerminalQueue and are written to the host's data
 * pipe as records. A repeated two-way frame is answered again from the stored answer. Types 9 and
 * 8 reset the terminal on every station, and type 8 also re-synchronises it. Terminal descriptors
 * are shared with the sender and the polling loop under descMutex_, which is released before
 * station traffic, pipe writes and host callbacks. A sync with a counter gap reports the gap
 * through lostFrame and parks itself in pendingSync_ with phase LostWait, until applyDecision sets
 * the phase back to Polling.
 */
#include "Library.h"

namespace qdx {

// Frames go out in the order given. drain is passed on to each frame.
void TerminalFrames::deliver(const std::vector<QueuedFrame>& frames, bool drain) {
    for (const auto& f : frames) writeFrameToHost(f, drain);
}

void TerminalFrames::writeFrameToHost(const QueuedFrame& f, bool drain) {
    // The top bit of byte 2 marks digit-pair packed data. The high nibble of byte 4 is the top of
    // the little-endian header, so it is the frame type. The data start after the five-byte
    // header.
    const bool packed = (f.bytes[2] & 0x80) != 0;
    const int type = f.bytes[4] >> 4;
    const uint8_t* data = f.bytes + 5;
    // n is held at 0 for a frame of five bytes or fewer, so it is never computed as a wrapped
    // length.
    const size_t n = f.len > 5 ? f.len - 5u : 0u;
    const size_t size = unpackedSize(data, n, packed);
    // Nothing to deliver: no record is written and dataReadyCb does not fire.
    if (size == 0) return;
    // While draining, type 4 frames are not passed to the host.
    if (drain && type == 4) return;
    const uint16_t terminal = static_cast<uint16_t>(f.bytes[0] | (f.bytes[1] << 8));
    if (size > 250) {
        // A pipe record counts at most 250 data bytes.
        lib.notices.error(QDX_ERR_READ_DATA);
        lib.notices.tracef("Frame of terminal %d too long for the data pipe: %d bytes", terminal, static_cast<int>(size));
        return;
    }
    // Unpacked text can be longer than the packed data. This is why the buffer is larger than the
    // 250 bytes a record may carry.
    uint8_t unpacked[500];
    unpackDigitPairs(data, n, packed, unpacked);
    uint8_t rec[256];
    size_t recLen = 0;
    // Type 4 frames are marked as two-way records. The record carries the station's wire address
    // less 2048 as the station id, then the terminal number.
    writePipeRecord(type == 4 ? QDX_PIPE_KIND_TWO_WAY : 0, static_cast<uint16_t>(f.station - 2048), terminal,
                    unpacked, size, rec, recLen);
    // A closed or failed pipe is reported as a read error, and the host is not told that data is
    // ready.
    if (!writePipe(rec, recLen)) {
        lib.notices.error(QDX_ERR_READ_DATA);
        return;
    }
    lib.notices.dataReadyCb();
}

// pipeMutex_ is held shared across the check of pipeWrite_ and the write. On EAGAIN or EINTR the
// loop waits up to 20 ms for room, drops the lock, and checks stopRequested_ before trying again.
bool TerminalFrames::writePipe(const uint8_t* rec, size_t n) {
    for (;;) {
        {
            std::shared_lock<std::shared_mutex> g(lib.pipeMutex_);
            if (lib.pipeWrite_ < 0) return false;
            const ssize_t w = ::write(lib.pipeWrite_, rec, n);
            if (w == static_cast<ssize_t>(n)) return true;
            // A short write, or any other error, fails the record without a retry.
            if (w >= 0 || (errno != EAGAIN && errno != EINTR)) return false;
            pollfd p{lib.pipeWrite_, POLLOUT, 0};
            ::poll(&p, 1, 20);
        }
        // The shared lock has been released by this point, so a holder of the exclusive lock can
        // get in between waits.
        if (lib.stopRequested_.load()) return false;
    }
}

// Frame layout: the terminal number is in bytes 0-1, little-endian, and the flags are in byte 2.
// Bytes 3-4 hold a header whose top four bits are the type and whose low twelve bits are the
// counter. For example, bytes 0x05 and 0x40 give header 0x4005, which is type 4, counter 5.
void TerminalFrames::handleTerminalFrame(const uint8_t* frame, int len, uint16_t stationAddr, bool drain) {
    const uint16_t term = static_cast<uint16_t>(frame[0] | (frame[1] << 8));
    // Terminals above 1999 are refused before any descriptor is made.
    if (term > 1999) {
        lib.notices.error(QDX_ERR_WRONG_DEVICE_ADDRESS);
        return;
    }
    const uint8_t flags = frame[2];
    const uint16_t header = static_cast<uint16_t>(frame[3] | (frame[4] << 8));
    const int type = header >> 12;
    const uint16_t counter = header & 0x0FFF;
    std::unique_lock<std::recursive_mutex> g(lib.descMutex_);
    // The descriptor is made on first sight, even when the flag check below then drops the frame.
    TerminalDescriptor* td = lib.book.findOrAddTerminal(term);
    // If any of the low four flag bits is set, the frame is dropped without a notice.
    if (flags & 0x0F) return;
    // A type 0 frame closes any open dialogue and clears the stored answer's readiness.
    if (type == 0) {
        td->dialogue = false;
        td->answerReady = false;
        std::vector<QueuedFrame> out;
        // add returns false for a frame behind the expected counter or already queued, and then
        // nothing is taken out.
        if (td->order.add(frame, len, stationAddr)) out = td->order.takeInOrder();
        // Unlocked before delivery, so a full pipe does not hold descMutex_.
        g.unlock();
        deliver(out, drain);
        return;
    }
    // While draining, only type 0 frames are handled.
    if (drain) return;
    switch (type) {
    case 4:
    case 11: {
        // A repeat is a frame with the same counter while the dialogue is open. It is not queued
        // again, only answered again through the station it arrived on.
        const bool repeated = td->dialogue && counter == td->lastCounter;
        if (repeated) {
            td->lastStation = stationAddr;
            // With no answer stored yet, the repeat is ignored. Its station is still recorded, and
            // the sender later answers through it.
            if (!td->answerReady) return;
            uint8_t answer[256];
            int alen;
            // Type 4 resends the host's stored answer, which starts with a length byte. Type 11
            // echoes the frame's own five header bytes.
            if (type == 4) {
                alen = td->answer[0];
                std::memcpy(answer, td->answer + 1, static_cast<size_t>(alen));
            } else {
                alen = 5;
                std::memcpy(answer, frame, 5);
            }
            g.unlock();
            StationDescriptor* st = lib.book.station(stationAddr);
            const int r = lib.book.sendDataWithRetry(stationAddr, answer, alen);
            lib.book.handleOutcome(r, st, true);
            if (type == 11) lib.notices.trace("2 ways auto-synchronize answer");
            return;
        }
        // A new two-way frame opens the dialogue. TerminalSender later builds its answer from
        // lastHeader and sends it through lastStation.
        td->dialogue = true;
        td->answerReady = false;
        td->lastStation = stationAddr;
        td->lastHeader = header;
        td->lastCounter = counter;
        std::vector<QueuedFrame> out;
        if (td->order.add(frame, len, stationAddr)) out = td->order.takeInOrder();
        g.unlock();
        deliver(out, false);
        // Type 11 is answered at once with its own header. answerReady is set only after that
        // send, whatever its result, so a repeat that arrives during the send finds no answer
        // ready.
        if (type == 11) {
            StationDescriptor* st = lib.book.station(stationAddr);
            const int r = lib.book.sendDataWithRetry(stationAddr, frame, 5);
            {
                std::lock_guard<std::recursive_mutex> g2(lib.descMutex_);
                td->answerReady = true;
            }
            lib.book.handleOutcome(r, st, true);
            lib.notices.trace("2 ways auto-synchronize answer");
        }
        return;
    }
    case 9: {
        // Type 9 resets the terminal on every station, then echoes the whole frame back to the
        // station it came from.
        g.unlock();
        twoWayReset(term);
        StationDescriptor* st = lib.book.station(stationAddr);
        const int r = lib.book.sendDataWithRetry(stationAddr, frame, len);
        lib.book.handleOutcome(r, st, true);
        if (r != kOk) lib.notices.trace("Answer data of a TWO_WAY_CLEAR not ok");
        return;
    }
    case 8: {
        // Type 8 needs bytes 5 to 10, which finishSync hands to deviceInfo.
        if (len < 11) {
            // Too short to hold the device block: refused, nothing is read past its end.
            g.unlock();
            lib.notices.error(QDX_ERR_UNKNOWN_FRAME_TYPE);
            return;
        }
        g.unlock();
        twoWayReset(term);
        // The frame is copied because continueSync may park it in pendingSync_ after this call has
        // returned.
        continueSync(term, stationAddr, std::vector<uint8_t>(frame, frame + len));
        return;
    }
    default:
        g.unlock();
        lib.notices.error(QDX_ERR_UNKNOWN_FRAME_TYPE);
        return;
    }
}

// Each pass reports the gap before the first held frame. For example, expected 8 with 10 as the
// first queued counter gives missing 2.
void TerminalFrames::continueSync(uint16_t term, uint16_t stationAddr, std::vector<uint8_t> frame) {
    for (;;) {
        std::unique_lock<std::recursive_mutex> g(lib.descMutex_);
        TerminalDescriptor* td = lib.book.findOrAddTerminal(term);
        // An empty queue means no gap is left, so the sync is answered below.
        if (td->order.queue.empty()) break;
        const uint16_t first = td->order.queue.front().counter;
        const uint16_t expected = td->order.expected;
        const int missing = td->order.missing();
        lib.pendingTerminal_ = term;
        lib.phase_ = Phase::LostWait;
        lib.pendingSync_ = PendingSync{term, stationAddr, frame};
        g.unlock();
        lib.notices.tracef("Notify lost frame: Term:%d  StoredCnt: %d  WaitCnt: %d", term, first, expected);
        auto t = lib.notices.callbacks();
        if (t && t->lostFrame) lib.notices.emit([t, term, missing] { t->lostFrame(term, missing); });
        g.lock();
        // Still waiting: the decision is left to the polling loop, and pendingSync_ keeps what
        // finishSync will need.
        if (lib.phase_.load() == Phase::LostWait) return;
        // The decision has already been applied, so the parked sync is cleared and the queue is
        // looked at again.
        lib.pendingSync_.reset();
    }
    finishSync(term, stationAddr, frame.data(), static_cast<int>(frame.size()));
}

// Two broadcasts, each preceded by an acknowledgement of pending stations. The first is command 6
// with the terminal number as a little-endian argument, followed by a drain of all stations. The
// second is command 5 with no argument.
void TerminalFrames::twoWayReset(uint16_t term) {
    lib.book.acknowledgePendingStations();
    const uint8_t arg[2] = {static_cast<uint8_t>(term & 0xFF), static_cast<uint8_t>(term >> 8)};
    lib.book.broadcastCommand(6, arg, 2, true);
    lib.book.drainAllStations();
    lib.book.acknowledgePendingStations();
    lib.book.broadcastCommand(5, nullptr, 0, true);
}

void TerminalFrames::finishSync(uint16_t term, uint16_t stationAddr, const uint8_t* frame, int len) {
    {
        std::lock_guard<std::recursive_mutex> g(lib.descMutex_);
        TerminalDescriptor* td = lib.book.findOrAddTerminal(term);
        // The terminal restarts at counter 0. isNew is cleared, so the next frame does not set its
        // own counter as the start.
        td->order.expected = 0;
        td->dialogue = false;
        td->answerReady = false;
        td->order.isNew = false;
    }
    auto t = lib.notices.callbacks();
    if (t && t->deviceInfo) {
        // Bytes 5 to 10 are copied by value, so the callback does not depend on how long frame
        // lives.
        std::vector<uint8_t> info(frame + 5, frame + 11);
        lib.notices.emit([t, term, info] { t->deviceInfo(term, info.data()); });
    }
    // The station gets the frame back with bytes 5 to 10 replaced by the fixed reply. Its length
    // is unchanged.
    std::vector<uint8_t> answer(frame, frame + len);
    const uint8_t reply[6] = {100, 0, 21, 1, 0, 128};
    std::memcpy(answer.data() + 5, reply, 6);
    StationDescriptor* st = lib.book.station(stationAddr);
    const int r = lib.book.sendDataWithRetry(stationAddr, answer.data(), len);
    lib.book.handleOutcome(r, st, true);
    if (r != kOk) lib.notices.trace("Answer data of a TWO_WAY_SYNC not ok");
}

// Sending sets expected to the first queued counter, so the run that follows on from it is taken
// out. Not sending drops the queue and moves expected past its last frame. Either way the phase
// returns to Polling, which continueSync reads as the decision having been made.
std::vector<QueuedFrame> TerminalFrames::applyDecision(TerminalDescriptor* td, bool send) {
    std::vector<QueuedFrame> out;
    if (send) {
        if (!td->order.queue.empty()) td->order.expected = td->order.queue.front().counter;
        out = td->order.takeInOrder();
    } else {
        td->order.dropAll();
    }
    lib.phase_ = Phase::Polling;
    return out;
}

void TerminalFrames::readTerminalCounters(StationDescriptor* st) {
    if (st->state.load() == QDX_STATION_OFF) return;
    lib.notices.tracef("Sat:%d in GETNUM state. Now ask for terminal counters", st->id());
    uint16_t base = 0;
    uint8_t buf[FrameLink::kMaxAnswerData];
    // Up to 32 polls are made. Each good answer is 128 bytes holding 64 little-endian counters for
    // the next 64 terminals, so 32 good answers cover terminals 0 to 2047.
    for (int i = 0; i < 32; ++i) {
        int len = 0;
        const int r = lib.book.pollWithRetry(st->address, buf, len);
        lib.book.handleOutcome(r, st, true);
        // A failed or short poll skips the advance of base at the end of the loop, so the next
        // answer is read as the same block of terminals.
        if (r != kOk || len != 128) continue;
        for (int k = 0; k < 64; ++k) {
            const uint16_t cnt = static_cast<uint16_t>(buf[2 * k] | (buf[2 * k + 1] << 8));
            // A counter with bit 15 set carries no count and is skipped.
            if (cnt >= 0x8000) continue;
            const uint16_t term = static_cast<uint16_t>(base + k);
            lib.notices.tracef("In GETNUM state received cnt != 0x8000: Term:%d  Sat:%d New Cnt:%d", term, st->id(), cnt);
            bool set = false;
            {
                std::lock_guard<std::recursive_mutex> g(lib.descMutex_);
                TerminalDescriptor* td = lib.book.findOrAddTerminal(term);
                // A new terminal takes the reported counter masked to 12 bits. A known terminal
                // only moves back, to a lower count.
                if (td->order.isNew) {
                    td->order.expected = cnt & 0x0FFF;
                    td->order.isNew = false;
                    set = true;
                } else if (cnt < td->order.expected) {
                    td->order.expected = cnt;
                    set = true;
                }
            }
            if (set) lib.notices.tracef("In GETNUM state received: Term:%d  Sat:%d New Cnt:%d", term, st->id(), cnt);
        }
        base = static_cast<uint16_t>(base + 64);
    }
}

ConfigRead TerminalFrames::readStationConfig(StationDescriptor* st) {
    const int r = lib.link_.sendCommandWithRetry(st->address, nullptr, 0, 3);
    // The request is remembered only when command 3 got through.
    if (r == kOk) lib.book.rememberRequest(st, 3, nullptr, 0);
    lib.book.handleOutcome(r, st, false);
    // NotAsked means the command itself failed. Failed means it was asked but no usable block came
    // back.
    if (r != kOk) return ConfigRead::NotAsked;
    uint8_t buf[FrameLink::kMaxAnswerData];
    int len = 0;
    const int p = lib.book.pollWithRetry(st->address, buf, len);
    lib.book.handleOutcome(p, st, false);
    if (p != kOk || len != QDX_STATION_CONFIG_SIZE) {
        lib.notices.error(QDX_ERR_INITIAL_GET_CONFIG);
        return ConfigRead::Failed;
    }
    uint16_t word = static_cast<uint16_t>(buf[0] | (buf[1] << 8));
    if (word == kFactoryAddress) {
        lib.notices.error(QDX_ERR_DEFAULT_ADDRESS);
        return ConfigRead::Failed;
    }
    // The first word is the wire address. 2048 is taken off, as for pipe records, so 2049 reaches
    // the host as 1.
    word = static_cast<uint16_t>(word - 2048);
    buf[0] = static_cast<uint8_t>(word & 0xFF);
    buf[1] = static_cast<uint8_t>(word >> 8);
    auto t = lib.notices.callbacks();
    if (t && t->stationConfig) {
        std::vector<uint8_t> block(buf, buf + QDX_STATION_CONFIG_SIZE);
        const int32_t id = st->id();
        lib.notices.emit([t, id, block] { t->stationConfig(id, block.data()); });
    }
    return ConfigRead::Done;
}

bool TerminalFrames::abortRequested() const { return lib.stopRequested_.load(); }

}  // namespace qdx
