#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kvt/DossierTemporaire.h"
#include "platform/events/StandaloneEventLoop.h"
#include "runtime/common/AnswerToolbox.h"
#include "runtimehost/ScriptedHost.h"
#include "runtime/ip24/Ravlin24RF.h"
#include "testkit/ecr/RuntimeScreens.h"

namespace ravlin::runtime::test {

// A control on a standalone loop, bound to 127.0.0.1 on a free port, its trace collected.
class Fixture24 : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = dossier_.chemin();
        control_ = std::make_unique<Ravlin24RF>(loop_);
        NetworkSettings net;
        net.bindAddress = "127.0.0.1";
        control_->setNetworkSettings(net);
        control_->setTraceListener([this](const std::string& l) { trace_.push_back(l); });
    }
    void TearDown() override { control_.reset(); }

    std::string file(const std::string& name, const std::string& bytes)
    {
        const auto p = (dir_ / name).string();
        testkit::ecr::writeBytes(p, bytes);
        return p;
    }
    // The test application written by the designer's writer, also read back as the reference.
    std::string application(int model = 4, int count = 5)
    {
        const std::string p = (dir_ / "app.ecr").string();
        EXPECT_TRUE(testkit::ecr::writeRuntimeApplication(p, model, count));
        EXPECT_TRUE(reference_.load(p, count));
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
        return reference_.frame(n, 25, lines, defaultInput);
    }
    bool traced(const std::string& start) const { return testkit::traced(trace_, start); }

    platform::StandaloneEventLoop loop_;
    std::unique_ptr<Ravlin24RF> control_;
    std::vector<std::string> trace_;
    testkit::ReferenceScreens reference_;
    std::int32_t port_ = 0;
    testkit::DossierTemporaire dossier_;
    std::filesystem::path dir_;
};

}  // namespace ravlin::runtime::test
