#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/FrameLoop.h"
#include "core/SceneObject.h"

namespace eng::testing {

/// Gives every test a fresh engine: no scenes, objects, routines or time left over from an earlier test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    /// Runs frames of a fixed length, as the headless game does.
    static void Frames(int count, float frameTime = 0.02f) { FrameLoop::RunFrames(count, frameTime); }
};

/// A shared journal that test behaviours write their hook calls into ("A.OnCreate").
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

/// A behaviour that records every lifecycle hook it receives.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag_ = "R") : tag(std::move(tag_)) {}
    std::string tag;
    void OnCreate() override { Journal().push_back(tag + ".OnCreate"); }
    void OnEnable() override { Journal().push_back(tag + ".OnEnable"); }
    void OnStart() override { Journal().push_back(tag + ".OnStart"); }
    void OnUpdate() override { Journal().push_back(tag + ".OnUpdate"); }
    void OnFixedUpdate() override { Journal().push_back(tag + ".OnFixedUpdate"); }
    void OnLateUpdate() override { Journal().push_back(tag + ".OnLateUpdate"); }
    void OnDisable() override { Journal().push_back(tag + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(tag + ".OnDestroy"); }
};

} // namespace eng::testing
