/*
 * Collects every library callback for the one test whose recorder is current(), so the test thread
 * can wait for and inspect what the library reported. table() builds callbacks that capture
 * nothing and reach the recorder through current(). Each callback appends to its vector inside
 * note(), which holds m and then wakes cv; waitFor blocks on cv until its predicate holds under m.
 * The data-ready callback reads the pipe and splits it into Record entries unless onDataReady
 * replaces it. current() must be set before the table is handed to the library and cleared only
 * after the library stops calling back.
 */
#pragma once

#include "qdx_pipe_record.h"
#include "qdxcli32.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Records every callback of the library for one test at a time. The data-ready callback
// reads the pipe at once, as a synchronous host does.
struct HostRecorder {
    // One pipe record as readPipe decodes it: kind, station ID, terminal number and data bytes.
    struct Record {
        int kind, station, terminal;
        std::string data;
    };

    // Guards every vector below, since callbacks write them on library threads while the test
    // reads them.
    std::mutex m;
    std::condition_variable cv;
    QDXPH* handle = nullptr;
    std::vector<std::pair<int, std::string>> errors;
    std::vector<std::string> traces;
    std::vector<Record> records;
    std::vector<int> sendResults, netClosed;
    std::vector<std::pair<int, int>> lostFrames, stationStates;
    std::vector<std::pair<int, std::string>> alive, stationConfigs, configs, status;
    std::vector<int> sendConfigResults, hwResults;
    std::vector<std::vector<int>> progress;
    std::vector<std::vector<uint8_t>> deviceInfos;
    // Runs after the lost-frame report is recorded and outside m, so it may call back into the
    // library, as the tests' Do_LostFrame calls do.
    std::function<void(int, int)> onLostFrame;
    std::function<void()> onDataReady;  // replaces the synchronous read when set
    // Atomic because continuePolling reads it on a library thread while a test may change it.
    std::atomic<int> continueValue{1};

    // A single slot shared by all recorders: setting a second recorder here replaces the first, so
    // only one test can record at a time.
    static HostRecorder*& current() {
        static HostRecorder* r = nullptr;
        return r;
    }

    template <class Pred>
    bool waitFor(Pred pred, int ms = 5000) {
        std::unique_lock<std::mutex> g(m);
        return cv.wait_for(g, std::chrono::milliseconds(ms), pred);
    }
    void note(std::function<void()> f) {
        {
            std::lock_guard<std::mutex> g(m);
            f();
        }
        // Notifies after the lock is released, so a woken waiter does not block again on m.
        cv.notify_all();
    }
    bool hasTrace(const std::string& t) {
        for (auto& s : traces)
            if (s == t) return true;
        return false;
    }
    bool hasError(int code) {
        for (auto& e : errors)
            if (e.first == code) return true;
        return false;
    }

    // Takes what the pipe holds in one read into a QDX_PIPE_SIZE buffer and decodes records from
    // its start. A failed read records nothing.
    void readPipe() {
        uint8_t buf[QDX_PIPE_SIZE];
        uint32_t n = 0;
        if (!Do_ReadData(handle, buf, sizeof buf, &n)) return;
        size_t at = 0;
        while (at < n) {
            qdx::PipeRecordView v;
            size_t used = 0;
            // Anything other than a whole record, such as a tail or bad bytes, ends the loop and
            // drops the rest of this read.
            if (qdx::nextPipeRecord(buf + at, n - at, v, used) != qdx::PipeParse::Record) break;
            const Record r{v.kind, v.stationId, v.terminal, std::string(v.data, v.data + v.size)};
            // Each record is added under m on its own, so a waiter can wake after any one of them.
            note([&] { records.push_back(r); });
            at += used;
        }
    }

    static QDX_CallbackTable table() {
        QDX_CallbackTable t{};
        t.dataReady = [] {
            auto* r = current();
            if (r->onDataReady) r->onDataReady();
            else r->readPipe();
        };
        t.error = [](int32_t c, const char* s) { current()->note([&] { current()->errors.emplace_back(c, s); }); };
        t.stationState = [](int32_t id, int32_t st) { current()->note([&] { current()->stationStates.emplace_back(id, st); }); };
        t.lostFrame = [](int32_t term, int32_t missing) {
            current()->note([&] { current()->lostFrames.emplace_back(term, missing); });
            if (current()->onLostFrame) current()->onLostFrame(term, missing);
        };
        // Fixed lengths are copied from the callbacks' pointers: 6 bytes of device information, 50
        // for a station or fetched configuration, and 8 for a status.
        t.deviceInfo = [](int32_t, const uint8_t* b) {
            current()->note([&] { current()->deviceInfos.emplace_back(b, b + 6); });
        };
        t.stationConfig = [](int32_t id, const uint8_t* b) {
            current()->note([&] { current()->stationConfigs.emplace_back(id, std::string(b, b + 50)); });
        };
        t.sendResult = [](int32_t v) { current()->note([&] { current()->sendResults.push_back(v); }); };
        t.aliveResult = [](int32_t id, const char* s) {
            current()->note([&] { current()->alive.emplace_back(id, s ? s : "<null>"); });
        };
        t.getConfigResult = [](int32_t id, const uint8_t* b) {
            // A null block is kept as "<null>", so a test can tell a callback that carried no
            // block from one that never came.
            current()->note([&] { current()->configs.emplace_back(id, b ? std::string(b, b + 50) : "<null>"); });
        };
        t.sendConfigResult = [](int32_t id) { current()->note([&] { current()->sendConfigResults.push_back(id); }); };
        t.statusResult = [](int32_t id, const uint8_t* b) {
            current()->note([&] { current()->status.emplace_back(id, b ? std::string(b, b + 8) : "<null>"); });
        };
        t.netClosed = [](int32_t f) { current()->note([&] { current()->netClosed.push_back(f); }); };
        t.trace = [](const char* s) { current()->note([&] { current()->traces.emplace_back(s); }); };
        t.hwTestResult = [](int32_t id) { current()->note([&] { current()->hwResults.push_back(id); }); };
        t.downloadProgress = [](int32_t id, int32_t sent, int32_t total) {
            current()->note([&] { current()->progress.push_back({id, sent, total}); });
        };
        t.continuePolling = [] { return static_cast<int32_t>(current()->continueValue.load()); };
        return t;
    }
};
