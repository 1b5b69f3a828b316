/*
 * Simulates a network of base stations that answer framed requests, either on a pseudo-terminal
 * read by its own thread or on a served line that calls back with each write. Both paths decode
 * bytes into frames and hand them to serveRequest, which logs the exchange, finds the station by
 * frame address and lets answer run that station's state machine of commands, polls, data and
 * repeated requests. Answers pass through applyFaults, which can drop, corrupt, duplicate or delay
 * them from a seeded random source. Station and log state sit behind mu_, and the serving paths
 * bump generation_ and notify cv_ so waitFor can block on a predicate.
 */
#include "basestation/BaseStationSim.h"
#include "basestation/WaitForChange.h"

#include <algorithm>
#include <stdexcept>

namespace ravlin::testkit {

namespace {

// A station with id N answers at frame address N + 2048; frames below that address are logged but
// never answered.
constexpr std::uint16_t kAddressBase = 2048;
// Counter mode hands out 32 blocks of 64 counters, covering terminals 0 to 2047; a terminal with
// no counter set reports 0x8000.
constexpr unsigned kCounterPolls = 32;
constexpr unsigned kCountersPerPoll = 64;
constexpr std::uint16_t kUnknownCounter = 0x8000;

// The answer goes back to the request's address and ORs in the request's bit, so every answer
// echoes the bit the library sent.
SimFrame reply(const SimFrame& req, char letter, Bytes data = {})
{
    SimFrame f;
    f.address = req.address;
    f.type = static_cast<std::uint8_t>(letter | req.bit());
    f.data = std::move(data);
    return f;
}

} // namespace

// Prints the code and then the arguments in parentheses, so command 128 with argument 5 prints as
// 128(5).
void PrintTo(const StationCommand& cmd, std::ostream* os)
{
    *os << static_cast<unsigned>(cmd.code) << '(';
    for (std::size_t i = 0; i < cmd.args.size(); ++i)
        *os << (i ? "," : "") << static_cast<unsigned>(cmd.args[i]);
    *os << ')';
}

// A served line calls received synchronously with each write and needs no thread; otherwise a
// pseudo-terminal is opened and run starts reading it.
BaseStationSim::BaseStationSim(SimLine line)
{
    if (line == SimLine::Served) {
        served_ = std::make_unique<ServedLine>([this](const Bytes& written) { received(written); });
        return;
    }
    pty_.emplace();
    thread_ = std::thread([this] { run(); });
}

BaseStationSim::~BaseStationSim()
{
    // Nothing of the library reaches the stations once their port is given back.
    served_.reset();
    // run checks stop_ on every pass and waits at most 5 ms per read, so the join returns soon
    // after.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

const std::string& BaseStationSim::slavePath() const
{
    if (!pty_)
        throw std::logic_error("a served network has no pseudo-terminal");
    return pty_->slavePath();
}

int BaseStationSim::masterFd() const
{
    if (!pty_)
        throw std::logic_error("a served network has no pseudo-terminal");
    return pty_->masterFd();
}

void BaseStationSim::serve(int port)
{
    if (!served_)
        throw std::logic_error("a network on a pseudo-terminal serves no port");
    served_->serve(port);
}

const QDX_LineOps& BaseStationSim::lineOps() const
{
    if (!served_)
        throw std::logic_error("a network on a pseudo-terminal has no served line");
    return served_->ops();
}

// Callers hold mu_; an unknown id throws out_of_range instead of creating a station.
BaseStationSim::Station& BaseStationSim::station(std::uint16_t id)
{
    auto it = stations_.find(id);
    if (it == stations_.end())
        throw std::out_of_range("no simulated station with this ID");
    return it->second;
}

const BaseStationSim::Station& BaseStationSim::station(std::uint16_t id) const
{
    auto it = stations_.find(id);
    if (it == stations_.end())
        throw std::out_of_range("no simulated station with this ID");
    return it->second;
}

// Callers hold mu_; the generation count lets waiters tell a real change from a spurious wakeup.
void BaseStationSim::changed()
{
    ++generation_;
    cv_.notify_all();
}

// Adding an id that already exists replaces that station and clears its logs and queues.
void BaseStationSim::addStation(std::uint16_t id)
{
    std::lock_guard lk(mu_);
    Station st;
    st.id = id;
    st.aliveText = "STATION " + std::to_string(id) + " ALIVE";
    st.status = {0x10, 0x00, 0x20, 0x00, 0x30, 0x01, 0x40, 0x02};
    st.config.assign(50, 0);
    // The config block opens with the station's address in little-endian order: for id 3 the
    // address is 2051 = 0x0803, so config[0] is 0x03 and config[1] is 0x08; the remaining 48 bytes
    // hold their own index.
    const std::uint16_t addr = static_cast<std::uint16_t>(id + kAddressBase);
    st.config[0] = static_cast<std::uint8_t>(addr & 0xFF);
    st.config[1] = static_cast<std::uint8_t>(addr >> 8);
    for (std::size_t i = 2; i < st.config.size(); ++i)
        st.config[i] = static_cast<std::uint8_t>(i);
    stations_[id] = std::move(st);
}

void BaseStationSim::setTakesWrittenId(std::uint16_t id, bool on)
{
    std::lock_guard lk(mu_);
    station(id).takesWrittenId = on;
}

bool BaseStationSim::hasStation(std::uint16_t id) const
{
    std::lock_guard lk(mu_);
    return stations_.count(id) != 0;
}

void BaseStationSim::setAnswering(std::uint16_t id, bool answering)
{
    std::lock_guard lk(mu_);
    station(id).answering = answering;
}

void BaseStationSim::setAliveText(std::uint16_t id, const std::string& text)
{
    std::lock_guard lk(mu_);
    station(id).aliveText = text;
}

void BaseStationSim::setStatus(std::uint16_t id, const Bytes& block)
{
    std::lock_guard lk(mu_);
    station(id).status = block;
}

void BaseStationSim::setConfig(std::uint16_t id, const Bytes& block)
{
    std::lock_guard lk(mu_);
    station(id).config = block;
}

void BaseStationSim::setTerminalCounter(std::uint16_t id, std::uint16_t terminal, std::uint16_t counter)
{
    std::lock_guard lk(mu_);
    station(id).counters[terminal] = counter;
}

void BaseStationSim::queueTerminalFrame(std::uint16_t id, const Bytes& frame)
{
    std::lock_guard lk(mu_);
    station(id).frames.push_back(frame);
}

void BaseStationSim::refuse(std::uint16_t id, const Refusal& refusal)
{
    std::lock_guard lk(mu_);
    station(id).refusals.push_back(refusal);
}

void BaseStationSim::setFaults(const FaultPlan& plan)
{
    std::lock_guard lk(mu_);
    faults_ = plan;
    random_ = SimRandom(plan.seed);
}

std::vector<WireExchange> BaseStationSim::exchanges() const
{
    std::lock_guard lk(mu_);
    return exchanges_;
}

Bytes BaseStationSim::bytesWritten() const
{
    std::lock_guard lk(mu_);
    return written_;
}

std::vector<StationCommand> BaseStationSim::commands(std::uint16_t id) const
{
    std::lock_guard lk(mu_);
    return station(id).commands;
}

std::vector<Bytes> BaseStationSim::dataReceived(std::uint16_t id) const
{
    std::lock_guard lk(mu_);
    return station(id).dataReceived;
}

// Returns the blocks from index first onward; a first at or past the end gives an empty list.
std::vector<Bytes> BaseStationSim::dataReceivedSince(std::uint16_t id, std::size_t first) const
{
    std::lock_guard lk(mu_);
    const auto& d = station(id).dataReceived;
    return first < d.size() ? std::vector<Bytes>(d.begin() + static_cast<std::ptrdiff_t>(first), d.end())
                            : std::vector<Bytes>{};
}

Bytes BaseStationSim::config(std::uint16_t id) const
{
    std::lock_guard lk(mu_);
    return station(id).config;
}

// Pieces are laid down in arrival order, so a later piece overwrites earlier bytes at the same
// address.
std::map<std::uint32_t, std::uint8_t> BaseStationSim::downloadImage(std::uint16_t id) const
{
    std::lock_guard lk(mu_);
    std::map<std::uint32_t, std::uint8_t> image;
    for (const auto& [address, bytes] : station(id).downloadPieces)
        for (std::size_t i = 0; i < bytes.size(); ++i)
            image[address + static_cast<std::uint32_t>(i)] = bytes[i];
    return image;
}

std::vector<std::pair<std::uint32_t, Bytes>> BaseStationSim::downloadPieces(std::uint16_t id) const
{
    std::lock_guard lk(mu_);
    return station(id).downloadPieces;
}

bool BaseStationSim::downloadEnded(std::uint16_t id) const
{
    std::lock_guard lk(mu_);
    return station(id).downloadEnded;
}

// The frame handed out but not yet acknowledged still counts as queued.
std::size_t BaseStationSim::queuedFrames(std::uint16_t id) const
{
    std::lock_guard lk(mu_);
    const Station& st = station(id);
    return st.frames.size() + (st.inFlight ? 1 : 0);
}

std::size_t BaseStationSim::requests(std::uint16_t id) const
{
    std::lock_guard lk(mu_);
    return station(id).requests;
}

std::size_t BaseStationSim::newPolls(std::uint16_t id) const
{
    std::lock_guard lk(mu_);
    return station(id).newPolls;
}

bool BaseStationSim::radioOn(std::uint16_t id) const
{
    std::lock_guard lk(mu_);
    return station(id).radioOn;
}

std::size_t BaseStationSim::badFrames() const
{
    std::lock_guard lk(mu_);
    return badFrames_;
}

// Uses the same lock, condition variable and generation that changed() updates.
bool BaseStationSim::waitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout) const
{
    return waitForChange(mu_, cv_, generation_, pred, timeout);
}

// Layout: terminal as two little-endian bytes, flags, then a two-byte header with the type in the
// top four bits and the counter in the low twelve; type 2 with counter 0x123 gives header 0x2123,
// stored as 0x23, 0x21.
Bytes BaseStationSim::terminalFrame(std::uint16_t terminal, std::uint8_t type, std::uint16_t counter,
                                    const Bytes& data, std::uint8_t flags)
{
    const std::uint16_t header = static_cast<std::uint16_t>((type << 12) | (counter & 0x0FFF));
    Bytes f(5 + data.size());
    f[0] = static_cast<std::uint8_t>(terminal & 0xFF);
    f[1] = static_cast<std::uint8_t>(terminal >> 8);
    f[2] = flags;
    f[3] = static_cast<std::uint8_t>(header & 0xFF);
    f[4] = static_cast<std::uint8_t>(header >> 8);
    std::copy(data.begin(), data.end(), f.begin() + 5);
    return f;
}

// With flag 0x80 set, each byte of 0x80 or more stands for two decimal digits of its value minus
// 128, so 0x8C (140) reads as 12; a frame shorter than its five-byte header yields empty text.
std::string BaseStationSim::terminalText(const Bytes& frame)
{
    std::string body;
    if (frame.size() < 5)
        return body;
    const bool packed = (frame[2] & 0x80) != 0;
    for (std::size_t i = 5; i < frame.size(); ++i) {
        if (packed && frame[i] >= 0x80) {
            body += static_cast<char>('0' + (frame[i] - 128) / 10);
            body += static_cast<char>('0' + (frame[i] - 128) % 10);
        } else {
            body += static_cast<char>(frame[i]);
        }
    }
    return body;
}

// pending_ is touched only by this thread and the functions it calls, which is why those functions
// change it without holding mu_.
void BaseStationSim::run()
{
    SimFrameDecoder decoder;
    while (!stop_) {
        int waitMs = 5;
        if (!pending_.empty()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                pending_.front().due - std::chrono::steady_clock::now());
            // Waits no longer than the next delayed answer needs; an overdue answer gives zero, so
            // the read does not block.
            waitMs = static_cast<int>(std::clamp<long long>(left.count(), 0, 5));
        }
        const Bytes in = pty_->read(waitMs);
        // Both whole frames and bad frames are passed on, so every request, good or not, ends up
        // in the exchange log.
        for (std::uint8_t b : in) {
            const auto status = decoder.feed(b);
            if (status != SimFrameDecoder::Status::None)
                handleRaw(status, decoder.raw(), decoder.frame());
        }
        flushDue();
    }
}

void BaseStationSim::flushDue()
{
    // Everything due goes out in one write, so a duplicated answer reaches the line together
    // with its first copy instead of racing the reader's next flush.
    const auto now = std::chrono::steady_clock::now();
    Bytes due;
    // pending_ is kept sorted by due time, so the loop stops at the first entry still in the
    // future.
    while (!pending_.empty() && pending_.front().due <= now) {
        due.insert(due.end(), pending_.front().bytes.begin(), pending_.front().bytes.end());
        pending_.pop_front();
    }
    if (due.empty())
        return;
    // Logged before it goes out, so whoever reads the answer finds it in the log.
    {
        std::lock_guard lk(mu_);
        written_.insert(written_.end(), due.begin(), due.end());
        changed();
    }
    pty_->write(due);
}

// Pieces are stamped now or now plus the planned delay under the lock, then sorted by due time
// before anything due goes out.
void BaseStationSim::handleRaw(SimFrameDecoder::Status status, const Bytes& raw, const SimFrame& frame)
{
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lk(mu_);
        const auto delay = std::chrono::milliseconds(faults_.delayMs);
        for (auto& p : serveRequest(status, raw, frame))
            pending_.push_back({p.late ? now + delay : now, std::move(p.bytes)});
    }
    // Delayed pieces keep their order behind anything already waiting.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    flushDue();
}

// The whole callback runs under mu_; a late piece is passed on to the served line with its late
// flag and not held here.
void BaseStationSim::received(const Bytes& written)
{
    std::lock_guard lk(mu_);
    for (std::uint8_t b : written) {
        const auto status = servedDecoder_.feed(b);
        if (status == SimFrameDecoder::Status::None)
            continue;
        // Logged as it goes out, so whoever reads the answer finds it in the log.
        for (const auto& p : serveRequest(status, servedDecoder_.raw(), servedDecoder_.frame())) {
            written_.insert(written_.end(), p.bytes.begin(), p.bytes.end());
            served_->send(p.bytes, p.late);
        }
        changed();
    }
}

// Callers hold mu_. A bad frame is counted and logged but never answered; a good frame counts as a
// request for its station even when the station does not answer.
std::vector<BaseStationSim::Piece> BaseStationSim::serveRequest(SimFrameDecoder::Status status, const Bytes& raw,
                                                                const SimFrame& frame)
{
    std::vector<Piece> out;
    WireExchange ex;
    ex.request = raw;
    ex.valid = status == SimFrameDecoder::Status::Frame;
    if (ex.valid)
        ex.frame = frame;
    else
        ++badFrames_;
    std::optional<SimFrame> ans;
    if (ex.valid && frame.address >= kAddressBase) {
        auto it = stations_.find(static_cast<std::uint16_t>(frame.address - kAddressBase));
        if (it != stations_.end())
            ++it->second.requests;
        if (it != stations_.end() && it->second.answering) {
            // Even when the request is ignored, the station's pending id change below is still
            // applied.
            if (!random_.chance(faults_.ignoreRequest))
                ans = answer(it->second, frame);
            const auto to = it->second.movesTo;
            it->second.movesTo.reset();
            // The move is dropped when the new id equals the old one or is already taken; movesTo
            // is cleared either way, so a refused move is not retried.
            if (to && *to != it->first && stations_.count(*to) == 0) {
                Station moved = std::move(it->second);
                moved.id = *to;
                stations_.erase(it);
                stations_[*to] = std::move(moved);
            }
        }
    }
    if (ans) {
        out = applyFaults(encodeSimFrame(*ans));
        for (const auto& p : out)
            ex.answer.insert(ex.answer.end(), p.bytes.begin(), p.bytes.end());
    }
    exchanges_.push_back(std::move(ex));
    changed();
    return out;
}

// Faults are tried in a fixed order: drop the whole answer, flip one byte, remove one byte, double
// one byte, delay, send twice.
std::vector<BaseStationSim::Piece> BaseStationSim::applyFaults(const Bytes& wire)
{
    std::vector<Piece> out;
    if (random_.chance(faults_.dropAnswer))
        return out;
    Bytes bytes = wire;
    if (random_.chance(faults_.corruptByte)) {
        const std::size_t at = random_.below(static_cast<std::uint32_t>(bytes.size()));
        // XOR with a value from 1 to 255 so the chosen byte always changes.
        bytes[at] ^= static_cast<std::uint8_t>(1 + random_.below(255));
    }
    if (random_.chance(faults_.dropByte)) {
        const std::size_t at = random_.below(static_cast<std::uint32_t>(bytes.size()));
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    if (random_.chance(faults_.duplicateByte)) {
        const std::size_t at = random_.below(static_cast<std::uint32_t>(bytes.size()));
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes[at]);
    }
    const bool late = random_.chance(faults_.delayAnswer);
    out.push_back({bytes, late});
    // The copy shares the delay flag of the first, so both leave in the same flush.
    if (random_.chance(faults_.duplicateAnswer))
        out.push_back({bytes, late});
    return out;
}

void BaseStationSim::settleDelivery(Station& st, const SimFrame& req)
{
    // A request with the other bit tells the station its last answer arrived; a request with
    // the same bit but of another kind means it did not, so the frame is offered again.
    const bool sameBit = st.lastBit && *st.lastBit == req.bit();
    // A different bit, or no bit seen yet, counts the in-flight frame as delivered and drops it.
    if (st.inFlight) {
        if (sameBit)
            st.frames.push_front(*st.inFlight);
        st.inFlight.reset();
    }
}

// Refusals are checked before anything else, commands bypass repetition handling, other unknown
// letters are refused, and a request repeating the last bit and letter gets the stored answer
// without changing any state.
std::optional<SimFrame> BaseStationSim::answer(Station& st, const SimFrame& req)
{
    const char letter = req.letter();
    if (letter == 'c') {
        // The library clears its bit for every command, so the station starts over too; a frame
        // it had handed over without acknowledgement counts as not received.
        if (st.inFlight)
            st.frames.push_front(*st.inFlight);
        st.inFlight.reset();
        st.lastBit.reset();
        st.lastLetter = 0;
    }
    // A refusal with times 0 is used up; a negative count never runs out; for commands a negative
    // command value matches any code.
    for (auto& r : st.refusals) {
        if (r.times == 0 || r.letter != letter)
            continue;
        if (letter == 'c' && r.command >= 0 && (req.data.empty() || req.data[0] != r.command))
            continue;
        if (r.times > 0)
            --r.times;
        // The refusal answer carries its code byte followed by its text.
        Bytes data{r.code};
        data.insert(data.end(), r.text.begin(), r.text.end());
        return reply(req, 'n', std::move(data));
    }
    if (letter == 'c')
        return answerCommand(st, req);
    if (letter != 'p' && letter != 'd' && letter != 'a')
        return reply(req, 'n', {49});

    if (st.lastBit && *st.lastBit == req.bit() && st.lastLetter == letter)
        return st.lastAnswer; // a repetition: the library did not get the answer
    settleDelivery(st, req);
    SimFrame ans;
    if (letter == 'p') {
        ans = answerPoll(st, req);
    } else if (letter == 'd') {
        // A data frame right after command 3, with no poll between, replaces the config; with
        // takesWrittenId set, bytes 0x05, 0x08 give address 2053, so the station moves to id 5
        // once serveRequest has answered.
        if (st.configWriteArmed) {
            st.config = req.data;
            st.configWriteArmed = false;
            st.pendingResult.reset();
            if (st.takesWrittenId && req.data.size() >= 2)
                st.movesTo = static_cast<std::uint16_t>((req.data[0] | (req.data[1] << 8)) - kAddressBase);
        } else if (st.mode == Mode::Download) {
            // An empty frame ends the download; a frame of one to three bytes is acknowledged but
            // stored nowhere.
            if (req.data.empty()) {
                st.downloadEnded = true;
            } else if (req.data.size() >= 4) {
                // The first four bytes are the load address in little-endian order, and the rest
                // is the piece stored there.
                const std::uint32_t address = static_cast<std::uint32_t>(req.data[0]) | (req.data[1] << 8) |
                                              (req.data[2] << 16) | (static_cast<std::uint32_t>(req.data[3]) << 24);
                st.downloadPieces.emplace_back(address, Bytes(req.data.begin() + 4, req.data.end()));
            }
        } else {
            st.dataReceived.push_back(req.data);
        }
        ans = reply(req, 'a');
    } else {
        ans = reply(req, 'a');
    }
    st.lastBit = req.bit();
    st.lastLetter = letter;
    st.lastAnswer = ans;
    return ans;
}

// Results of commands 1 to 3 are not sent in the acknowledgement but held for the next poll. An
// empty frame or unknown code is refused and not recorded, so commands() lists only accepted
// commands.
SimFrame BaseStationSim::answerCommand(Station& st, const SimFrame& req)
{
    if (req.data.empty())
        return reply(req, 'n', {49});
    StationCommand cmd{req.data[0], Bytes(req.data.begin() + 1, req.data.end())};
    switch (cmd.code) {
    case 1:
        st.pendingResult = Bytes(st.aliveText.begin(), st.aliveText.end());
        break;
    case 2:
        st.pendingResult = st.status;
        break;
    case 3:
        st.pendingResult = st.config;
        st.configWriteArmed = true;
        break;
    case 4:
        st.mode = Mode::Download;
        st.downloadEnded = false;
        break;
    case 5:
    case 6:
        st.mode = Mode::Polling;
        break;
    case 7:
        st.mode = Mode::Counter;
        st.counterPolls = 0;
        break;
    case 128:
        // Argument 5 turns the radio off and 10 turns it on; any other argument is accepted and
        // recorded but changes nothing.
        if (!cmd.args.empty() && cmd.args[0] == 5)
            st.radioOn = false;
        else if (!cmd.args.empty() && cmd.args[0] == 10)
            st.radioOn = true;
        break;
    default:
        return reply(req, 'n', {49});
    }
    st.commands.push_back(std::move(cmd));
    return reply(req, 'a');
}

// A poll always disarms a config write, so command 3 followed by a poll and then data stores the
// data as received data instead of config.
SimFrame BaseStationSim::answerPoll(Station& st, const SimFrame& req)
{
    ++st.newPolls;
    st.configWriteArmed = false;
    // A held command result takes precedence over the mode's own answer.
    if (st.pendingResult) {
        Bytes data = std::move(*st.pendingResult);
        st.pendingResult.reset();
        return reply(req, 'd', std::move(data));
    }
    switch (st.mode) {
    case Mode::Counter: {
        if (st.counterPolls >= kCounterPolls)
            return reply(req, 'd');
        Bytes block;
        // Poll number counterPolls covers its own 64 terminals: the third poll (counterPolls 2)
        // sends terminals 128 to 191 as 128 bytes; after the 32nd, polls answer empty.
        const unsigned first = st.counterPolls * kCountersPerPoll;
        for (unsigned t = first; t < first + kCountersPerPoll; ++t) {
            auto it = st.counters.find(static_cast<std::uint16_t>(t));
            const std::uint16_t c = it == st.counters.end() ? kUnknownCounter : it->second;
            block.push_back(static_cast<std::uint8_t>(c & 0xFF));
            block.push_back(static_cast<std::uint8_t>(c >> 8));
        }
        ++st.counterPolls;
        return reply(req, 'd', std::move(block));
    }
    case Mode::Polling:
        if (!st.frames.empty()) {
            // The frame stays in flight until the next request's bit shows whether it arrived.
            st.inFlight = st.frames.front();
            st.frames.pop_front();
            return reply(req, 'd', *st.inFlight);
        }
        return reply(req, 'd');
    case Mode::Download:
        break;
    }
    return reply(req, 'd');
}

} // namespace ravlin::testkit
