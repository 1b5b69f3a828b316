#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "qdxcli32.h"

#include "basestation/BaseStationSim.h"
#include "basestation/CallbackRecorder.h"

namespace ravlin::e2e {

using namespace std::chrono_literals;
using testkit::BaseStationSim;
using testkit::Bytes;
using testkit::CallbackEvent;
using testkit::CallbackRecorder;
using testkit::StationCommand;

inline Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

inline std::string str(const Bytes& b)
{
    return std::string(b.begin(), b.end());
}

// One library record on COM1, which is a fresh simulated network; trace files go to a temporary
// data folder.
class RadioNetworkTest : public ::testing::Test {
protected:
    virtual CallbackRecorder::Delivery delivery() const { return CallbackRecorder::Delivery::Direct; }
    // The network answers in the library's own thread, so no answer is ever late but by the test's
    // will; a test about what only a real line shows puts it on a pseudo-terminal.
    virtual testkit::SimLine line() const { return testkit::SimLine::Served; }
    // On a pseudo-terminal the longest the record takes: a time-out there is a fault, not the
    // scheduler's doing. A served line times out at once whatever the record says.
    virtual std::uint32_t readTimeoutMs() const { return line() == testkit::SimLine::Served ? 50 : 2000; }

    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ravlin-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dataDir_ = tmpl;
        ::setenv("RAVLIN_DATA_DIR", dataDir_.c_str(), 1);
        sim_ = std::make_unique<BaseStationSim>(line());
        if (line() == testkit::SimLine::Served)
            sim_->serve(1);
        else
            ::setenv("RAVLIN_COM1", sim_->slavePath().c_str(), 1);
        rec_ = std::make_unique<CallbackRecorder>(delivery());
        h_ = QDXPH_New();
        ASSERT_NE(h_, nullptr);
        ASSERT_EQ(SetQDXPH_ComParam(h_, 1, 7, readTimeoutMs()), 1);
        const QDX_CallbackTable table = rec_->table();
        SetQDXPH_Callback(h_, &table);
        rec_->bind(h_);
    }

    void TearDown() override
    {
        if (std::getenv("RAVLIN_E2E_VERBOSE") && rec_) {
            for (const auto& e : rec_->events())
                if (e.slot != 16 && e.slot != 0)
                    std::fprintf(stderr, "cb%d a=%d b=%d c=%d %s\n", e.slot, e.a, e.b, e.c, e.text.c_str());
        }
        if (h_) {
            rec_->setContinuePolling(false);
            Do_Release_All(h_);
            QDXPH_Delete(h_);
        }
        rec_.reset();
        sim_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    void addStations(const std::vector<std::uint16_t>& ids)
    {
        for (auto id : ids)
            sim_->addStation(id);
    }

    // Every station was switched on after it was last switched off.
    bool initialPhaseDone(const std::vector<std::uint16_t>& ids) const
    {
        for (auto id : ids) {
            const auto cmds = sim_->commands(id);
            const auto on = std::find(cmds.rbegin(), cmds.rend(), StationCommand{128, {10}});
            const auto off = std::find(cmds.rbegin(), cmds.rend(), StationCommand{128, {5}});
            if (on == cmds.rend() || off < on)
                return false;
        }
        return true;
    }

    // Opens line and network on the given stations and waits until each one was switched on.
    void openNetwork(const std::vector<std::uint16_t>& ids)
    {
        ASSERT_EQ(Do_Line_Open(h_), 1);
        ASSERT_EQ(SetQDXPH_AddrPoll(h_, ids.data(), static_cast<std::int16_t>(ids.size())), 1);
        ASSERT_EQ(Do_Net_Open(h_), 0);
        ASSERT_TRUE(sim_->waitFor([&] { return initialPhaseDone(ids); }, 5s))
            << "initial polling phase did not complete";
        // Polling has started once every station was polled again after being switched on.
        std::vector<std::size_t> polls;
        for (auto id : ids)
            polls.push_back(sim_->newPolls(id));
        ASSERT_TRUE(sim_->waitFor(
            [&] {
                for (std::size_t i = 0; i < ids.size(); ++i)
                    if (sim_->newPolls(ids[i]) <= polls[i])
                        return false;
                return true;
            },
            5s));
    }

    void closeNetworkAndLine()
    {
        const std::size_t closed = rec_->count(11);
        rec_->setContinuePolling(false);
        ASSERT_EQ(Do_Net_Close(h_), 1);
        ASSERT_TRUE(rec_->waitForCount(11, closed + 1, 5s)) << "no network-closed callback";
        EXPECT_EQ(rec_->events(11).back().a, 1);
        EXPECT_EQ(Do_Line_Close(h_), 1);
    }

    bool waitRecords(std::size_t n, std::chrono::milliseconds timeout = 5s)
    {
        return rec_->waitFor([&] { return rec_->records().size() >= n; }, timeout);
    }

    std::string errorList() const
    {
        std::string out;
        for (const auto& [code, text] : rec_->errors())
            out += std::to_string(code) + ":" + text + "\n";
        return out;
    }

    bool hasError(std::int32_t code) const
    {
        for (const auto& e : rec_->errors())
            if (e.first == code)
                return true;
        return false;
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<BaseStationSim> sim_;
    std::unique_ptr<CallbackRecorder> rec_;
    QDXPH* h_ = nullptr;
};

} // namespace ravlin::e2e
