/*
 * Sends host data as the answer to a terminal's open two-way dialogue. send packs the data, stores
 * the reply frame in the terminal descriptor and starts a send thread. sendThreadMain takes the
 * line, copies the stored reply and sends it through the station that last carried the terminal's
 * frame. Once the thread holds the line, each of its paths releases it and then calls
 * sendResultCb, with 1 only after a successful send.
 */
#include "Library.h"

namespace qdx {

int32_t TerminalSender::send(QDXPH* h) {
    if (!lib.netOpen_.load()) return 0;
    const uint16_t term = h->sendTarget;
    bool dialogue = false, stationKnown = false;
    {
        std::lock_guard<std::recursive_mutex> g(lib.descMutex_);
        TerminalDescriptor* td = lib.book.findOrAddTerminal(term);
        dialogue = td->dialogue;
        if (dialogue) {
            // The length is clamped to 0..QDX_MAX_SEND_DATA before packing.
            const int n = std::clamp<int>(h->bufferLength, 0, QDX_MAX_SEND_DATA);
            uint8_t packed[QDX_MAX_SEND_DATA];
            size_t plen = 0;
            const bool isPacked = packDigitPairs(h->buffer, static_cast<size_t>(n), packed, plen);
            // answer[0] is the frame length: five header bytes plus the data. The header repeats
            // the dialogue's last header, so the reply carries the same type and counter as the
            // frame it answers.
            td->answer[0] = static_cast<uint8_t>(plen + 5);
            td->answer[1] = static_cast<uint8_t>(term & 0xFF);
            td->answer[2] = static_cast<uint8_t>(term >> 8);
            td->answer[3] = isPacked ? 0x80 : 0;
            td->answer[4] = static_cast<uint8_t>(td->lastHeader & 0xFF);
            td->answer[5] = static_cast<uint8_t>(td->lastHeader >> 8);
            std::memcpy(td->answer + 6, packed, plen);
            // The station is looked up under the same lock that holds lastStation.
            stationKnown = lib.book.findStation(td->lastStation) != nullptr;
        }
    }
    if (!dialogue) {
        // No open dialogue: there is nothing to answer and no station to send through.
        lib.notices.sendResultCb(0);
        return 0;
    }
    if (!stationKnown) {
        lib.notices.error(QDX_ERR_STATION_DESCRIPTOR);
        return 0;
    }
    // Returns 1 once the thread has started. The outcome arrives later through sendResultCb.
    if (!lib.startWorker(lib.sendThreads_, [this, term] { sendThreadMain(term); })) {
        lib.notices.error(QDX_ERR_CREATE_COMMAND_THREAD);
        return 0;
    }
    return 1;
}

void TerminalSender::sendThreadMain(uint16_t term) {
    if (!lib.mutexCreated_.load()) return;
    // The line turn is held for the whole exchange and released before each host callback.
    std::unique_lock<std::recursive_timed_mutex> line = lib.lineTurn();
    uint8_t answer[256];
    int alen;
    uint16_t stationAddr;
    StationDescriptor* st;
    {
        std::lock_guard<std::recursive_mutex> g(lib.descMutex_);
        TerminalDescriptor* td = lib.book.findOrAddTerminal(term);
        // The reply is read again here, so a reply stored by a later send replaces this one.
        alen = td->answer[0];
        std::memcpy(answer, td->answer + 1, static_cast<size_t>(alen));
        stationAddr = td->lastStation;
        st = lib.book.findStation(stationAddr);
    }
    auto fail = [&](bool report1022) {
        line.unlock();
        if (report1022) lib.notices.error(QDX_ERR_SEND_DATA);
        lib.notices.sendResultCb(0);
    };
    // A line closed meanwhile: told once the line is let go (a host may be reopening it).
    if (!lib.lineOpen_.load()) return fail(true);
    if (!st || st->state.load() != QDX_STATION_ON) {
        line.unlock();
        lib.notices.error(QDX_ERR_STATION_DESCRIPTOR);
        lib.notices.sendResultCb(0);
        return;
    }
    // If the station's last request was not its mode command, the mode command is sent first.
    if (!st->lastIsMode()) {
        const int m = lib.book.sendModeCommand(st);
        lib.book.handleOutcome(m, st, true);
        if (m != kOk) return fail(true);
        st->last = st->mode;
    }
    const int r = lib.book.sendDataWithRetry(stationAddr, answer, alen);
    lib.book.reportTransportResult(r);
    {
        std::lock_guard<std::recursive_mutex> g(lib.descMutex_);
        // answerReady is set whatever the result, so repeats of the terminal's frame are then
        // answered with this stored reply.
        lib.book.findOrAddTerminal(term)->answerReady = true;
    }
    if (r == kOk) {
        line.unlock();
        lib.notices.sendResultCb(1);
        return;
    }
    // A time-out reports only the failed send, with no error code.
    if (r == kTimeout) return fail(false);
    if (r >= 2 && r <= 48) return fail(true);
    // For results 50, 52 and 53 the mode command is sent again. If that also fails, the station is
    // switched off and reported.
    if (r == 50 || r == 52 || r == 53) {
        const int m = lib.book.sendModeCommand(st);
        lib.book.reportTransportResult(m);
        if (m != kOk) {
            st->state = QDX_STATION_OFF;
            lib.notices.error(QDX_ERR_RECOVERY_FAILED);
            lib.notices.stationStateCb(st->id(), st->state.load());
        } else {
            st->last = st->mode;
        }
        return fail(false);
    }
    if (r == 57) {
        lib.notices.tracef("Terminal %d has no descriptor on base station", term);
        return fail(false);
    }
    // Any other result switches the station off as broken.
    st->state = QDX_STATION_OFF;
    lib.notices.error(QDX_ERR_STATION_BROKEN);
    lib.notices.stationStateCb(st->id(), QDX_STATION_OFF);
    fail(false);
}

}  // namespace qdx
