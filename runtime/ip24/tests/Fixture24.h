#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "ecran/cStockage.h"
#include "platform/events/StandaloneEventLoop.h"
#include "runtime/common/AnswerToolbox.h"
#include "runtime/ip24/Ravlin24RF.h"
#include "testkit/ecr/RuntimeScreens.h"

namespace ravlin::runtime::test {

// A control on a standalone loop, bound to 127.0.0.1 on a free port, its trace collected.
class Fixture24 : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("rt_ip24_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        control_ = std::make_unique<Ravlin24RF>(loop_);
        NetworkSettings net;
        net.bindAddress = "127.0.0.1";
        control_->setNetworkSettings(net);
        control_->setTraceListener([this](const std::string& l) { trace_.push_back(l); });
    }
    void TearDown() override
    {
        control_.reset();
        std::filesystem::remove_all(dir_);
    }

    std::string file(const std::string& name, const std::string& bytes)
    {
        const auto p = (dir_ / name).string();
        testkit::ecr::writeBytes(p, bytes);
        return p;
    }
    // The test application in model `model`, also loaded as the reference screens.
    std::string application(int model = 4, int count = 5)
    {
        const std::string p = file("app.ecr", testkit::ecr::buildFile(testkit::ecr::runtimeScreens(model, count), 10));
        reference_.assign(static_cast<std::size_t>(count), nullptr);
        std::vector<std::int32_t> chart(6000);
        ecran::cStockage().LireFichier(p, reference_, chart);
        return p;
    }
    iConstOpenRF open(const std::string& path)
    {
        port_ = 0;
        return control_->OpenRF(path, port_);
    }
    // The frame of reference screen n with these field lines and default input.
    std::string frame(int n, std::vector<std::string> lines = {}, std::string defaultInput = {})
    {
        AnswerLines a;
        for (std::size_t k = 0; k < lines.size(); ++k)
            a.SetLine(static_cast<std::int16_t>(k + 1), lines[k]);
        a.DefaultInput = defaultInput;
        return BuildScreenAnswer(*reference_.at(static_cast<std::size_t>(n - 1)), a, 25).value();
    }
    bool traced(const std::string& start) const
    {
        for (const auto& l : trace_)
            if (l.rfind(start, 0) == 0)
                return true;
        return false;
    }

    platform::StandaloneEventLoop loop_;
    std::unique_ptr<Ravlin24RF> control_;
    std::vector<std::string> trace_;
    std::vector<std::shared_ptr<ecran::cEcran>> reference_;
    std::int32_t port_ = 0;
    std::filesystem::path dir_;
};

}  // namespace ravlin::runtime::test
