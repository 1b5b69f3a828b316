/*
 * Gives the protocol library a callback table of plain functions that find the one active recorder
 * through a global pointer and record each call as an event with its arguments and thread. In
 * HostThread delivery most calls are queued to a single host thread, and the library thread waits
 * for them up to a bound. The data-ready path also reads the data pipe and splits its bytes into
 * length-prefixed records. Events and records are kept under mu_, and a generation counter bumped
 * with each change lets tests wait on them. Callbacks that arrive while no recorder is active are
 * dropped, and continue-polling then answers 0.
 */
#include "basestation/CallbackRecorder.h"
#include "basestation/WaitForChange.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace ravlin::testkit {

namespace {

// Bounds deliver's wait for the host thread. A longer wait is counted in hostWaitTimeouts_ and the
// library thread goes on; the process does not end.
constexpr auto kHostWait = std::chrono::seconds(3);

// The table carries no context, so this pointer is the only way the plain functions reach the
// recorder. The constructor sets it by compare-exchange and the destructor clears it.
std::atomic<CallbackRecorder*> g_active{nullptr};

CallbackEvent event(int slot, std::int32_t a = 0, std::int32_t b = 0)
{
    CallbackEvent ev;
    ev.slot = slot;
    ev.a = a;
    ev.b = b;
    return ev;
}

// A null pointer gives an empty block. Callers set hasPointer themselves, so a null pointer stays
// distinct from a present block.
Bytes copyBlock(const std::uint8_t* p, std::size_t n)
{
    return p ? Bytes(p, p + n) : Bytes{};
}

// Callbacks that a window host would handle on its own thread, waiting or not.
void forward(CallbackEvent ev, bool wait)
{
    // beforeForward runs on the library thread before the work is handed over, so the hook sees
    // the slot even when the host thread is stopped and the work is dropped.
    CallbackRecorder* r = g_active.load();
    if (!r)
        return;
    r->beforeForward(ev.slot);
    // The lambda is mutable so the copied event can be moved into record when it runs.
    r->deliver([r, ev]() mutable { r->record(std::move(ev)); }, wait);
}

void cbDataReady()
{
    CallbackRecorder* r = g_active.load();
    if (!r)
        return;
    r->beforeForward(0);
    // The event is recorded before onDataReady reads the pipe, so the data-ready event comes
    // before the records it releases.
    r->deliver(
        [r] {
            r->record(event(0));
            r->onDataReady();
        },
        true);
}

void cbError(std::int32_t code, const char* text)
{
    CallbackEvent ev = event(1, code);
    ev.hasPointer = text != nullptr;
    if (text)
        ev.text = text;
    forward(std::move(ev), true);
}

void cbStationState(std::int32_t id, std::int32_t state) { forward(event(2, id, state), true); }

// Nothing is recorded here: onLostFrame records the event itself so it can add Do_LostFrame's
// result.
void cbLostFrame(std::int32_t terminal, std::int32_t missing)
{
    CallbackRecorder* r = g_active.load();
    if (!r)
        return;
    r->beforeForward(3);
    r->deliver([r, terminal, missing] { r->onLostFrame(terminal, missing); }, true);
}

// A callback that hands over a block of fixed size: the block is copied at once.
void forwardBlock(int slot, std::int32_t value, const std::uint8_t* block, std::size_t size)
{
    CallbackEvent ev = event(slot, value);
    ev.hasPointer = block != nullptr;
    ev.block = copyBlock(block, size);
    forward(std::move(ev), true);
}

void cbDeviceInfo(std::int32_t terminal, const std::uint8_t* info) { forwardBlock(4, terminal, info, QDX_DEVICE_INFO_SIZE); }

void cbStationConfig(std::int32_t id, const std::uint8_t* cfg) { forwardBlock(5, id, cfg, QDX_STATION_CONFIG_SIZE); }

// Send results are queued without waiting, so the library thread goes on as soon as the task is
// queued. sendConfigResult works the same way.
void cbSendResult(std::int32_t value) { forward(event(6, value), false); }

void cbAliveResult(std::int32_t id, const char* text)
{
    CallbackEvent ev = event(7, id);
    ev.hasPointer = text != nullptr;
    if (text)
        ev.text = text;
    forward(std::move(ev), true);
}

void cbGetConfigResult(std::int32_t id, const std::uint8_t* cfg) { forwardBlock(8, id, cfg, QDX_STATION_CONFIG_SIZE); }

void cbSendConfigResult(std::int32_t id) { forward(event(9, id), false); }

// The status block is always copied as 8 bytes.
void cbStatusResult(std::int32_t id, const std::uint8_t* status) { forwardBlock(10, id, status, 8); }

void cbNetClosed(std::int32_t flag) { forward(event(11, flag), true); }

// Trace and the callbacks below are recorded at once on the calling thread. They never go to the
// host thread and never run the beforeForward hook.
void cbTrace(const char* text)
{
    CallbackRecorder* r = g_active.load();
    if (!r)
        return;
    CallbackEvent ev = event(12);
    ev.hasPointer = text != nullptr;
    if (text)
        ev.text = text;
    ev.thread = std::this_thread::get_id();
    r->record(std::move(ev));
}

void cbUnused(std::int32_t a, std::int32_t b)
{
    if (CallbackRecorder* r = g_active.load()) {
        CallbackEvent ev = event(13, a, b);
        ev.thread = std::this_thread::get_id();
        r->record(std::move(ev));
    }
}

void cbHwTestResult(std::int32_t id)
{
    if (CallbackRecorder* r = g_active.load()) {
        CallbackEvent ev = event(14, id);
        ev.thread = std::this_thread::get_id();
        r->record(std::move(ev));
    }
}

void cbDownloadProgress(std::int32_t id, std::int32_t sent, std::int32_t total)
{
    if (CallbackRecorder* r = g_active.load()) {
        CallbackEvent ev = event(15, id, sent);
        ev.c = total;
        ev.thread = std::this_thread::get_id();
        r->record(std::move(ev));
    }
}

// Answers 0 with no active recorder; otherwise it answers the recorder's setting, 1 by default.
std::int32_t cbContinuePolling()
{
    CallbackRecorder* r = g_active.load();
    if (!r)
        return 0;
    CallbackEvent ev = event(16);
    ev.thread = std::this_thread::get_id();
    r->record(std::move(ev));
    return r->continuePolling();
}

} // namespace

// A second live recorder aborts the process, because the global pointer can name only one. The
// host thread is started only for HostThread delivery.
CallbackRecorder::CallbackRecorder(Delivery delivery) : delivery_(delivery)
{
    CallbackRecorder* expected = nullptr;
    if (!g_active.compare_exchange_strong(expected, this)) {
        std::fprintf(stderr, "CallbackRecorder: another recorder is still active\n");
        std::abort();
    }
    if (delivery_ == Delivery::HostThread)
        host_ = std::thread([this] { hostLoop(); });
}

// The stop flag is set before the join, and g_active is cleared only afterwards, so callbacks
// arriving during the join still find the recorder. Any tasks left in the queue never run.
CallbackRecorder::~CallbackRecorder()
{
    {
        std::lock_guard lk(hostMu_);
        hostStop_ = true;
    }
    hostCv_.notify_all();
    if (host_.joinable())
        host_.join();
    g_active.store(nullptr);
}

QDX_CallbackTable CallbackRecorder::table() const
{
    QDX_CallbackTable t{};
    t.dataReady = cbDataReady;
    t.error = cbError;
    t.stationState = cbStationState;
    t.lostFrame = cbLostFrame;
    t.deviceInfo = cbDeviceInfo;
    t.stationConfig = cbStationConfig;
    t.sendResult = cbSendResult;
    t.aliveResult = cbAliveResult;
    t.getConfigResult = cbGetConfigResult;
    t.sendConfigResult = cbSendConfigResult;
    t.statusResult = cbStatusResult;
    t.netClosed = cbNetClosed;
    t.trace = cbTrace;
    t.unused13 = cbUnused;
    t.hwTestResult = cbHwTestResult;
    t.downloadProgress = cbDownloadProgress;
    t.continuePolling = cbContinuePolling;
    return t;
}

// Without a bound record, pipe reads and lost-frame decisions are skipped.
void CallbackRecorder::bind(QDXPH* record)
{
    std::lock_guard lk(mu_);
    record_ = record;
}

void CallbackRecorder::setReadOnDataReady(bool on)
{
    std::lock_guard lk(mu_);
    readOnDataReady_ = on;
}

void CallbackRecorder::setLostFrameDecision(std::optional<std::int32_t> send2pc)
{
    std::lock_guard lk(mu_);
    lostFrameDecision_ = send2pc;
}

void CallbackRecorder::setContinuePolling(bool on)
{
    // No lock is needed here because the flag is atomic and is read without mu_.
    continuePolling_ = on;
}

std::int32_t CallbackRecorder::continuePolling() const
{
    return continuePolling_ ? 1 : 0;
}

void CallbackRecorder::record(CallbackEvent ev)
{
    // A thread already set by the caller is kept. Otherwise the handling thread is stored, which
    // in HostThread delivery is the host thread.
    if (ev.thread == std::thread::id())
        ev.thread = std::this_thread::get_id();
    {
        std::lock_guard lk(mu_);
        events_.push_back(ev);
        ++generation_;
        cv_.notify_all();
    }
    // The hook is copied under hookMu_ and called with no lock held, so it may call back into the
    // recorder.
    std::function<void(const CallbackEvent&)> hook;
    {
        std::lock_guard lk(hookMu_);
        hook = afterHandled_;
    }
    if (hook)
        hook(ev);
}

void CallbackRecorder::onDataReady()
{
    bool read;
    {
        std::lock_guard lk(mu_);
        read = readOnDataReady_ && record_ != nullptr;
    }
    {
        std::lock_guard lk(pipeMu_);
        // Every data-ready call is counted, even when the pipe is not read here, so readAnnounced
        // later knows how many records are waiting.
        ++announced_;
    }
    if (read)
        readPipe();
}

void CallbackRecorder::readAnnounced()
{
    readPipe();
}

std::size_t CallbackRecorder::announcedRecords() const
{
    std::lock_guard lk(pipeMu_);
    return announced_;
}

void CallbackRecorder::readPipe()
{
    QDXPH* rec;
    {
        std::lock_guard lk(mu_);
        rec = record_;
    }
    // pipeMu_ is held for the whole read so that two readers never interleave bytes in partial_.
    // mu_ is taken inside it, and never the other way round.
    std::lock_guard lk(pipeMu_);
    // Each data-ready call follows one written record, so reading only while announced records
    // are unread never blocks on an empty pipe.
    while (parsed_ < announced_) {
        std::uint8_t buf[QDX_PIPE_SIZE];
        std::uint32_t got = 0;
        // A failed or empty read stops the loop. parsed_ then stays behind announced_ until a
        // later call.
        if (!Do_ReadData(rec, buf, sizeof buf, &got) || got == 0)
            break;
        partial_.insert(partial_.end(), buf, buf + got);
        std::size_t at = 0;
        std::vector<PipeRecordView> parsed;
        // Each record is a length byte followed by that many bytes, and only records that are
        // complete in partial_ are taken. For example, length 7 gives kind, station and terminal
        // as little-endian words, then 2 data bytes.
        while (at < partial_.size() && at + 1 + partial_[at] <= partial_.size()) {
            const std::size_t len = partial_[at];
            PipeRecordView v;
            // A record shorter than 5 bytes is kept as an all-zero view, so parsed_ still counts
            // it against the announcements.
            if (len >= 5) {
                v.kind = partial_[at + 1];
                v.station = static_cast<std::uint16_t>(partial_[at + 2] | (partial_[at + 3] << 8));
                v.terminal = static_cast<std::uint16_t>(partial_[at + 4] | (partial_[at + 5] << 8));
                v.data.assign(partial_.begin() + static_cast<std::ptrdiff_t>(at + 6),
                              partial_.begin() + static_cast<std::ptrdiff_t>(at + 1 + len));
            }
            parsed.push_back(std::move(v));
            at += 1 + len;
        }
        partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(at));
        // Records are counted rather than reads, so one read carrying three records covers three
        // announcements.
        parsed_ += parsed.size();
        std::lock_guard lk2(mu_);
        for (auto& v : parsed)
            records_.push_back(std::move(v));
        ++generation_;
        cv_.notify_all();
    }
}

void CallbackRecorder::onLostFrame(std::int32_t terminal, std::int32_t missing)
{
    std::optional<std::int32_t> decision;
    QDXPH* rec;
    {
        std::lock_guard lk(mu_);
        decision = lostFrameDecision_;
        rec = record_;
    }
    CallbackEvent ev = event(3, terminal, missing);
    ev.thread = std::this_thread::get_id();
    // -1 marks an event that has no Do_LostFrame result yet.
    ev.c = -1;
    if (decision && rec) {
        // Recorded first so the order shows the frames it releases after it.
        record(ev);
        const std::int32_t result = Do_LostFrame(rec, *decision);
        std::lock_guard lk(mu_);
        // The search runs from the newest event, so it finds the event just recorded for this
        // terminal.
        for (auto it = events_.rbegin(); it != events_.rend(); ++it)
            if (it->slot == 3 && it->c == -1 && it->a == terminal) {
                it->c = result;
                break;
            }
        return;
    }
    record(std::move(ev));
}

void CallbackRecorder::deliver(const std::function<void()>& fn, bool wait)
{
    // On the host thread itself fn runs inline, since queuing it and then waiting would wait on
    // its own thread.
    if (delivery_ == Delivery::Direct || std::this_thread::get_id() == host_.get_id()) {
        fn();
        return;
    }
    struct Done {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    };
    // Shared so the task can still signal after a waiter has timed out and returned. The task then
    // runs late with nothing waiting for it.
    auto done = std::make_shared<Done>();
    {
        std::lock_guard lk(hostMu_);
        // Once stopping, fn is dropped without running.
        if (hostStop_)
            return;
        hostQueue_.push_back([fn, done] {
            fn();
            std::lock_guard lk2(done->m);
            done->done = true;
            done->cv.notify_all();
        });
    }
    hostCv_.notify_all();
    if (!wait)
        return;
    std::unique_lock lk(done->m);
    if (!done->cv.wait_for(lk, kHostWait, [&] { return done->done; })) {
        std::lock_guard lk2(mu_);
        ++hostWaitTimeouts_;
    }
}

void CallbackRecorder::postToHost(std::function<void()> fn)
{
    // Nothing here checks hostStop_; a task posted after the stop never runs.
    if (delivery_ == Delivery::Direct) {
        fn();
        return;
    }
    {
        std::lock_guard lk(hostMu_);
        hostQueue_.push_back(std::move(fn));
    }
    hostCv_.notify_all();
}

void CallbackRecorder::setBeforeForward(std::function<void(int slot)> hook)
{
    std::lock_guard lk(hookMu_);
    beforeForward_ = std::move(hook);
}

void CallbackRecorder::setAfterHandled(std::function<void(const CallbackEvent&)> hook)
{
    std::lock_guard lk(hookMu_);
    afterHandled_ = std::move(hook);
}

void CallbackRecorder::beforeForward(int slot)
{
    std::function<void(int)> hook;
    {
        std::lock_guard lk(hookMu_);
        hook = beforeForward_;
    }
    if (hook)
        hook(slot);
}

void CallbackRecorder::hostLoop()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lk(hostMu_);
            hostCv_.wait(lk, [&] { return hostStop_ || !hostQueue_.empty(); });
            // Stop is checked before the queue, so pending tasks are abandoned. Each task runs
            // with hostMu_ released, so it may queue more.
            if (hostStop_)
                return;
            task = std::move(hostQueue_.front());
            hostQueue_.pop_front();
        }
        task();
    }
}

// In HostThread delivery this must not be called from the host thread: the task could not run
// until this returns, so the wait would end the process. _Exit ends it without destructors, so a
// stuck test cannot hang.
void CallbackRecorder::runOnHost(const std::function<void()>& fn, std::chrono::milliseconds timeout)
{
    if (delivery_ == Delivery::Direct) {
        fn();
        return;
    }
    struct Done {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
    };
    auto done = std::make_shared<Done>();
    {
        std::lock_guard lk(hostMu_);
        hostQueue_.push_back([fn, done] {
            fn();
            std::lock_guard lk2(done->m);
            done->done = true;
            done->cv.notify_all();
        });
    }
    hostCv_.notify_all();
    std::unique_lock lk(done->m);
    if (!done->cv.wait_for(lk, timeout, [&] { return done->done; })) {
        std::fprintf(stderr, "CallbackRecorder: the host thread did not come back within %lld ms (deadlock)\n",
                     static_cast<long long>(timeout.count()));
        std::fflush(stderr);
        std::_Exit(3);
    }
}

std::size_t CallbackRecorder::hostWaitTimeouts() const
{
    std::lock_guard lk(mu_);
    return hostWaitTimeouts_;
}

std::vector<CallbackEvent> CallbackRecorder::events() const
{
    std::lock_guard lk(mu_);
    return events_;
}

std::vector<CallbackEvent> CallbackRecorder::events(int slot) const
{
    std::lock_guard lk(mu_);
    std::vector<CallbackEvent> out;
    for (const auto& e : events_)
        if (e.slot == slot)
            out.push_back(e);
    return out;
}

std::size_t CallbackRecorder::count(int slot) const
{
    std::lock_guard lk(mu_);
    std::size_t n = 0;
    for (const auto& e : events_)
        n += e.slot == slot;
    return n;
}

std::vector<PipeRecordView> CallbackRecorder::records() const
{
    std::lock_guard lk(mu_);
    return records_;
}

std::vector<std::pair<std::int32_t, std::string>> CallbackRecorder::errors() const
{
    std::lock_guard lk(mu_);
    std::vector<std::pair<std::int32_t, std::string>> out;
    for (const auto& e : events_)
        if (e.slot == 1)
            out.emplace_back(e.a, e.text);
    return out;
}

std::vector<std::string> CallbackRecorder::traces() const
{
    std::lock_guard lk(mu_);
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.slot == 12)
            out.push_back(e.text);
    return out;
}

// The predicate is checked again each time generation_ moves, whether from an event or from a
// batch of pipe records.
bool CallbackRecorder::waitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout) const
{
    return waitForChange(mu_, cv_, generation_, pred, timeout);
}

bool CallbackRecorder::waitForCount(int slot, std::size_t n, std::chrono::milliseconds timeout) const
{
    // n counts every event of the slot so far, including those recorded before this call.
    return waitFor([&] { return count(slot) >= n; }, timeout);
}

} // namespace ravlin::testkit
