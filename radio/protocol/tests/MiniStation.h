/*
 * Simulates base stations for tests, either behind a served line whose bytes arrive through a
 * callback, or on a pseudo-terminal master read by its own thread. Incoming bytes go through feed,
 * which strips STX, unescapes and cuts frames at CR, then through handle, which checks the CRC,
 * logs the request, wakes waitFor and, for a listed address, replies through answer. Station state
 * and the request log share m_, while feedMutex_ covers only the frame being assembled. Tests add,
 * silence or mute stations and queue terminal frames that later polls hand over.
 */
#pragma once

#include "Crc16.h"
#include "basestation/ServedLine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// A few base stations, just enough to carry the library through its start, polling, commands
// and close. Stations answer every request at once; a station that is not listed stays silent.
// They serve the library's COM1 in its own thread, or sit on the master side of a
// pseudo-terminal for what only a real line shows.
class MiniStation {
public:
    using Bytes = std::vector<uint8_t>;
    enum class Line { Served, PseudoTerminal };

    struct Request {
        uint16_t address;
        char type;
        uint8_t bit;
        Bytes data;
    };

    explicit MiniStation(Line line) {
        if (line == Line::Served) {
            // In this case feed runs from the served line's callback and no thread starts, so the
            // destructor's join is skipped.
            served_ = std::make_unique<ravlin::testkit::ServedLine>([this](const Bytes& b) { feed(b.data(), b.size()); });
            served_->serve(1);
            return;
        }
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        // If any of these calls fails, slave_ stays empty and keeper_ stays -1; the thread still
        // starts, and poll ignores a negative descriptor, so it only idles.
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) slave_ = ::ptsname(master_);
        // Keep the slave side open so the master never sees a hang-up between library opens.
        if (!slave_.empty()) keeper_ = ::open(slave_.c_str(), O_RDWR | O_NOCTTY);
        thread_ = std::thread([this] { run(); });
    }
    ~MiniStation() {
        // run checks stop_ every 10 ms poll slice, so the join returns within about one slice once
        // set.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        served_.reset();
        if (keeper_ >= 0) ::close(keeper_);
        if (master_ >= 0) ::close(master_);
    }

    // The pseudo-terminal's path; empty when served.
    const std::string& slave() const { return slave_; }

    void addStation(uint16_t id) {
        std::lock_guard<std::mutex> g(m_);
        // Keys are the id plus 2048, the address requests carry, so id 1 answers address 2049;
        // operator[] inserts a default Station, and adding an existing id keeps its state.
        stations_[static_cast<uint16_t>(id + 2048)];
    }
    void silence(uint16_t id) {
        std::lock_guard<std::mutex> g(m_);
        // Requests to an erased address are still logged, only unanswered, and its queued frames
        // are gone.
        stations_.erase(static_cast<uint16_t>(id + 2048));
    }
    // The station keeps answering commands but no longer polls.
    void mutePolls(uint16_t id) {
        std::lock_guard<std::mutex> g(m_);
        // operator[] also creates an unlisted station here, which then starts answering commands.
        stations_[static_cast<uint16_t>(id + 2048)].mutePolls = true;
    }
    // A terminal frame the station hands over on a later poll.
    void queueFrame(uint16_t id, const Bytes& frame) {
        std::lock_guard<std::mutex> g(m_);
        stations_[static_cast<uint16_t>(id + 2048)].frames.push_back(frame);
    }

    std::vector<Request> requests() {
        std::lock_guard<std::mutex> g(m_);
        // Returns a copy, so callers can read it without holding m_.
        return log_;
    }

    template <class Pred>
    bool waitFor(Pred pred, int ms = 5000) {
        std::unique_lock<std::mutex> g(m_);
        // handle notifies after every logged request, so pred is checked again for each one; false
        // means the timeout passed without it holding.
        return cv_.wait_for(g, std::chrono::milliseconds(ms), [&] { return pred(log_); });
    }

    static Bytes terminalFrame(uint16_t terminal, uint8_t flags, int type, uint16_t counter, const Bytes& data) {
        // Type fills the top four bits and the counter the low twelve, e.g. type 1 and counter 5
        // give 0x1005, stored low byte first after the terminal and flags.
        const uint16_t header = static_cast<uint16_t>(type << 12 | (counter & 0x0FFF));
        Bytes f(5 + data.size());
        f[0] = static_cast<uint8_t>(terminal & 0xFF);
        f[1] = static_cast<uint8_t>(terminal >> 8);
        f[2] = flags;
        f[3] = static_cast<uint8_t>(header & 0xFF);
        f[4] = static_cast<uint8_t>(header >> 8);
        std::copy(data.begin(), data.end(), f.begin() + 5);
        return f;
    }

private:
    struct Station {
        // 130 matches no command polls react to, so a fresh station answers polls with empty data
        // until a 'c' request sets one.
        int lastCommand = 130;
        std::deque<Bytes> frames;
        Bytes handedOver;
        int handedBit = -1;
        bool mutePolls = false;
    };

    void run() {
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) continue;
            uint8_t buf[512];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0) feed(buf, static_cast<size_t>(n));
        }
    }

    void feed(const uint8_t* bytes, size_t n) {
        std::lock_guard<std::mutex> g(feedMutex_);
        for (size_t i = 0; i < n; ++i) {
            const uint8_t b = bytes[i];
            if (!inFrame_) {
                // Bytes before STX are dropped; an STX inside a frame is kept as data.
                if (b == qdx::kStx) {
                    inFrame_ = true;
                    esc_ = false;
                    acc_.clear();
                }
                continue;
            }
            // The byte after ESC is stored as is, even a CR, so it cannot end the frame.
            if (esc_) {
                acc_.push_back(b);
                esc_ = false;
            } else if (b == qdx::kEsc) {
                esc_ = true;
            } else if (b == qdx::kCr) {
                inFrame_ = false;
                handle(acc_);
            } else {
                acc_.push_back(b);
            }
        }
    }

    void answer(uint16_t address, uint8_t type, const Bytes& data) {
        Bytes body{static_cast<uint8_t>(address & 0xFF), static_cast<uint8_t>(address >> 8), type,
                   static_cast<uint8_t>(data.size())};
        body.insert(body.end(), data.begin(), data.end());
        uint8_t out[qdx::kMaxWireFrame];
        const size_t n = qdx::buildFrame(body.data(), body.size(), out);
        if (served_) {
            served_->send(Bytes(out, out + n));
            return;
        }
        size_t done = 0;
        while (done < n) {
            const ssize_t w = ::write(master_, out + done, n - done);
            // A failed or zero-length write drops the rest of the answer without notice.
            if (w <= 0) return;
            done += static_cast<size_t>(w);
        }
    }

    void handle(const Bytes& f) {
        // Six bytes is address, type, one byte skipped, and a two-byte CRC; the CRC run over the
        // frame including its own CRC must give 0. Data is everything between byte 4 and the CRC,
        // and bit keeps only 0x80 of the type byte.
        if (f.size() < 6 || qdx::crc16(f.data(), f.size()) != 0) return;
        Request r{static_cast<uint16_t>(f[0] | (f[1] << 8)), static_cast<char>(f[2] & 0x7F),
                  static_cast<uint8_t>(f[2] & 0x80), Bytes(f.begin() + 4, f.end() - 2)};
        std::unique_lock<std::mutex> g(m_);
        // Logged before the station lookup, so requests to unlisted addresses show up in
        // requests() too.
        log_.push_back(r);
        cv_.notify_all();
        auto it = stations_.find(r.address);
        if (it == stations_.end()) return;
        Station& s = it->second;
        uint8_t type = 'a';
        Bytes data;
        switch (r.type) {
        case 'c':
            // The command is the first data byte; the reply is 'a' with empty data, and any frame
            // handed over is forgotten.
            s.lastCommand = r.data.empty() ? 0 : r.data[0];
            s.handedOver.clear();
            s.handedBit = -1;
            break;
        case 'a':
            type = static_cast<uint8_t>('a' | r.bit);
            s.handedOver.clear();
            s.handedBit = -1;
            break;
        case 'd':
            type = static_cast<uint8_t>('a' | r.bit);
            break;
        case 'p':
            if (s.mutePolls) return;
            type = static_cast<uint8_t>('d' | r.bit);
            // Commands 3, 1 and 2 each answer one poll; the negated value then gives empty data on
            // later polls until a new command.
            if (s.lastCommand == 3) {
                data.assign(50, 0);
                data[0] = static_cast<uint8_t>(r.address & 0xFF);
                data[1] = static_cast<uint8_t>(r.address >> 8);
                s.lastCommand = -3;
            } else if (s.lastCommand == 1) {
                data = {'A', 'L', 'I', 'V', 'E'};
                s.lastCommand = -1;
            } else if (s.lastCommand == 2) {
                data = {1, 0, 2, 0, 3, 0, 4, 0};
                s.lastCommand = -2;
            } else if (s.lastCommand == 5 || s.lastCommand == 6 || s.lastCommand == 128) {
                // Same bit as the frame handed over last: the library asks again.
                if (s.handedBit == r.bit) {
                    data = s.handedOver;
                } else if (!s.frames.empty()) {
                    data = s.frames.front();
                    s.frames.pop_front();
                    s.handedOver = data;
                    s.handedBit = r.bit;
                } else {
                    s.handedOver.clear();
                    s.handedBit = -1;
                }
            }
            break;
        default:
            return;
        }
        // m_ is released before answer so writing to the line does not block requests() or waitFor
        // callers.
        g.unlock();
        answer(r.address, type, data);
    }

    std::unique_ptr<ravlin::testkit::ServedLine> served_;
    std::mutex feedMutex_;  // the frame being put together
    Bytes acc_;
    bool inFrame_ = false;
    bool esc_ = false;
    int master_ = -1;
    int keeper_ = -1;
    std::string slave_;
    // Atomic because the destructor sets it while run reads it on another thread.
    std::atomic<bool> stop_{false};
    std::mutex m_;
    std::condition_variable cv_;
    std::map<uint16_t, Station> stations_;
    std::vector<Request> log_;
    std::thread thread_;
};
