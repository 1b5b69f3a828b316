/*
 * Runs a host's single-station command (alive, status, get or send configuration, hardware test)
 * on a worker thread and reports the result through the host's callback table. startCommand copies
 * what the thread needs out of the QDXPH record and starts the thread. commandThreadMain takes the
 * line's turn, acknowledges the station if needed, sends the command, and then polls or sends
 * data. It lets the line go before raising any error or callback.
 */
#include "Library.h"

namespace qdx {

// The lambda captures the args by value, so the host may change or delete the record as soon as
// this returns. Any nonzero cmdRetries selects the retrying send.
int32_t StationCommands::startCommand(QDXPH* h, int32_t code) {
    h->cmdCode = code;
    CommandArgs a;
    a.target = h->cmdTarget;
    a.code = code;
    a.direction = h->cmdSend;
    const int n = std::clamp<int>(h->bufferLength, 0, QDX_BUFFER_SIZE);
    a.buffer.assign(h->buffer, h->buffer + n);
    a.arg = h->cmdArg;
    a.retries = h->cmdRetries != 0;
    if (!lib.startWorker(lib.commandThreads_, [this, a] { commandThreadMain(a); })) {
        lib.notices.error(QDX_ERR_CREATE_COMMAND_THREAD);
        return 0;
    }
    return 1;
}

void StationCommands::commandThreadMain(const CommandArgs& a) {
    // Without the library's mutexes, the thread ends with no error and no callback.
    if (!lib.mutexCreated_.load()) return;
    std::unique_lock<std::recursive_timed_mutex> line = lib.lineTurn();
    const bool sendCfg = a.code == 3 && a.direction != 0;
    int32_t errCode;
    switch (a.code) {
    case 1: errCode = QDX_ERR_ALIVE; break;
    case 2: errCode = QDX_ERR_STATUS; break;
    case 3: errCode = sendCfg ? QDX_ERR_SEND_CONFIG : QDX_ERR_GET_CONFIG; break;
    case 128: errCode = QDX_ERR_HW_TEST; break;
    // An unknown code also tells the host the net closed, with the current session.
    default:
        line.unlock();
        lib.notices.error(QDX_ERR_UNKNOWN_COMMAND);
        lib.notices.netClosedCb(0, lib.session_.load());
        return;
    }
    // Only targets from 2048 to 4095 are accepted; on success, the id handed back is the target
    // minus 2048.
    if (a.target < 2048 || a.target > 4095) {
        line.unlock();
        lib.notices.error(QDX_ERR_WRONG_STATION_ADDRESS);
        return;
    }
    StationDescriptor* st = lib.book.station(a.target);
    if (!st) {
        line.unlock();
        lib.notices.error(QDX_ERR_WRONG_STATION_ADDRESS);
        return;
    }
    std::vector<uint8_t> result;
    // A line closed before this thread got it: no exchange, and the failure is told only once
    // the line is let go, so a host reopening it never waits for this thread's callback.
    bool ok = lib.lineOpen_.load();
    // A configuration block of another length never goes out.
    if (sendCfg && a.buffer.size() != QDX_STATION_CONFIG_SIZE) ok = false;
    // A station whose last request was its mode and whose last poll delivered data is acknowledged
    // before the new command. A failed acknowledgement skips the command.
    if (ok && st->lastIsMode() && st->delivered) ok = lib.book.acknowledgeStation(st) == kOk;
    if (ok) {
        const uint8_t arg = a.arg;
        // Only the hardware test sends its argument byte; the other codes send none.
        const int argc = a.code == 128 ? 1 : 0;
        const uint8_t code = static_cast<uint8_t>(a.code);
        const int r = a.retries ? lib.link_.sendCommandWithRetry(a.target, &arg, argc, code)
                                : lib.link_.sendCommand(a.target, &arg, argc, code);
        lib.book.handleOutcome(r, st, true);
        if (r == kOk) lib.book.rememberRequest(st, code, &arg, argc);
        else ok = false;
    }
    uint8_t buf[FrameLink::kMaxAnswerData + 1];
    if (ok && (a.code == 1 || a.code == 2)) {
        int len = 0;
        const int r = lib.book.pollWithRetry(a.target, buf, len);
        lib.book.handleOutcome(r, st, true);
        if (r == kOk) {
            result.assign(buf, buf + len);
            // The terminating zero lets the alive callback take the answer as a C string.
            result.push_back(0);
        } else {
            ok = false;
        }
    } else if (ok && sendCfg) {
        std::vector<uint8_t> block = a.buffer;
        // The first two bytes are a little-endian word raised by 2048 on the way out; for example,
        // 05 00 goes out as 05 08. A configuration that is read back is lowered by 2048 in the
        // same way.
        const uint16_t word = static_cast<uint16_t>((block[0] | (block[1] << 8)) + 2048);
        block[0] = static_cast<uint8_t>(word & 0xFF);
        block[1] = static_cast<uint8_t>(word >> 8);
        const int r = lib.book.sendDataWithRetry(a.target, block.data(), static_cast<int>(block.size()));
        lib.book.handleOutcome(r, st, true);
        ok = r == kOk;
    } else if (ok && a.code == 3) {
        int len = 0;
        const int r = lib.book.pollWithRetry(a.target, buf, len);
        lib.book.handleOutcome(r, st, true);
        if (r == kOk && len == QDX_STATION_CONFIG_SIZE) {
            const uint16_t word = static_cast<uint16_t>((buf[0] | (buf[1] << 8)) - 2048);
            buf[0] = static_cast<uint8_t>(word & 0xFF);
            buf[1] = static_cast<uint8_t>(word >> 8);
            result.assign(buf, buf + len);
        } else {
            ok = false;
        }
    }
    // Released before errors and callbacks, so they run without holding the line's turn.
    line.unlock();
    const int32_t id = ok ? static_cast<int32_t>(a.target) - 2048 : failureId(a.target);
    if (!ok) lib.notices.error(errCode);
    // Each emitted lambda captures the table pointer and its result by value, so they outlive this
    // thread. The send-configuration and hardware-test callbacks get only the id, so a failure
    // shows there only through failureId's value and the error raised above.
    auto t = lib.notices.callbacks();
    if (!t) return;
    switch (a.code) {
    case 1:
        if (t->aliveResult)
            lib.notices.emit([t, id, ok, result] { t->aliveResult(id, ok ? reinterpret_cast<const char*>(result.data()) : nullptr); });
        break;
    case 2:
        if (t->statusResult) lib.notices.emit([t, id, ok, result] { t->statusResult(id, ok ? result.data() : nullptr); });
        break;
    case 3:
        if (sendCfg) {
            if (t->sendConfigResult) lib.notices.emit([t, id] { t->sendConfigResult(id); });
        } else if (t->getConfigResult) {
            lib.notices.emit([t, id, ok, result] { t->getConfigResult(id, ok ? result.data() : nullptr); });
        }
        break;
    case 128:
        if (t->hwTestResult) lib.notices.emit([t, id] { t->hwTestResult(id); });
        break;
    }
}

}  // namespace qdx
