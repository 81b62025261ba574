#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera/CamCameraShake.h"
#include "core/Random.h"
#include "core/Time.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using Kestrum::_CameraSystem::CameraEffects::CamCameraShake;
using namespace camera_testing;

namespace {

// The camera rests at (1, 2, 3) under a parent far from the world origin; the shake sits elsewhere.
constexpr const char* kScene = R"([
  {"name": "Rig", "transform": {"position": [100, 0, 0]}, "children": [
     {"name": "Camera", "transform": {"position": [1, 2, 3]}}]},
  {"name": "Effects", "components": [{"type": "Kestrum::_CameraSystem::CameraEffects::CamCameraShake",
     "fields": {"duration": 0.5, "magnitude": 0.3, "cameraTransform": {"object": "Rig/Camera"},
                "constantShakeMagnitude": 0.1}}]}])";

const Vector3 kRest(1, 2, 3);

class CamCameraShakeTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Random::InitState(7);
        BuildScene(kScene);
        Frames(1, 0.125f); // the frame time a shake started between frames counts for its first step
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        GameTest::TearDown();
    }
    CamCameraShake& Shaker() { return Get<CamCameraShake>("Effects"); }
    Vector3 Local() { return Find("Rig/Camera").GetTransform().LocalPosition(); }
    // Whether the camera is away from its rest position; a random draw landing exactly on it does not happen.
    bool Shaken() { return Local() != kRest; }
    static bool InCube(Vector3 p, float half) {
        return std::fabs(p.x) <= half && std::fabs(p.y) <= half && std::fabs(p.z) <= half;
    }
};

TEST_F(CamCameraShakeTest, ShakesTheFrameOfTheCallAndTheNextThreeThenRestoresInRealTime) {
    for (float timeScale : {1.0f, 0.0f}) {
        Time::SetTimeScale(timeScale);
        Shaker().Shake(); // 0.5 s of real time at 0.125 s per frame
        std::vector<bool> shaken{Shaken()};
        for (int frame = 0; frame < 5; ++frame) {
            Frames(1, 0.125f);
            shaken.push_back(Shaken());
        }
        EXPECT_EQ(shaken, (std::vector<bool>{true, true, true, true, false, false})) << "time scale " << timeScale;
        EXPECT_EQ(Local(), kRest);
    }
}

TEST_F(CamCameraShakeTest, NothingToShakeForADurationOfZeroOrLess) {
    for (float seconds : {0.0f, -1.0f}) {
        Shaker().Shake(seconds, 5.0f);
        EXPECT_EQ(Local(), kRest) << seconds;
    }
}

TEST_F(CamCameraShakeTest, StaysInTheCubeAroundTheParentsOriginAndReturnsToRest) {
    Shaker().Shake(2.0f, 0.3f);
    bool allInside = true;
    for (int frame = 0; frame < 15; ++frame) {
        allInside = allInside && InCube(Local(), 0.3f);
        Frames(1, 0.125f);
    }
    EXPECT_TRUE(allInside);
    Frames(2, 0.125f);
    EXPECT_EQ(Local(), kRest);

    Shaker().Shake(0.25f, 0.0f); // no magnitude: held at the parent's origin while it lasts
    EXPECT_EQ(Local(), Vector3::Zero());
    Frames(1, 0.125f);
    EXPECT_EQ(Local(), Vector3::Zero());
    Frames(1, 0.125f);
    EXPECT_EQ(Local(), kRest);
}

TEST_F(CamCameraShakeTest, ALaterOverlappingShakeRestoresTheDisplacedPositionItFound) {
    Shaker().Shake(0.25f, 0.3f);
    Frames(1, 0.125f);
    Vector3 found = Local();
    Shaker().Shake(0.5f, 0.3f); // ends after the first one, so its rest has the last word
    Frames(6, 0.125f);
    EXPECT_EQ(Local(), found);
    EXPECT_NE(Local(), kRest);
}

TEST_F(CamCameraShakeTest, ConstantShakesRunUntilStoppedAndEachRestoresItsOwnPosition) {
    Shaker().ConstantShake();
    Frames(10, 0.125f);
    EXPECT_TRUE(Shaken());
    EXPECT_TRUE(InCube(Local(), 0.1f));
    CamCameraShake::StopConstantShake();
    Frames(1, 0.125f);
    EXPECT_EQ(Local(), kRest);

    // Stopping, then starting another before the first has seen the stop, keeps both running.
    Shaker().ConstantShake();
    Frames(1, 0.125f);
    Vector3 foundBySecond = Local();
    CamCameraShake::StopConstantShake();
    Shaker().ConstantShake();
    Frames(5, 0.125f);
    EXPECT_TRUE(Shaken());
    CamCameraShake::StopConstantShake();
    Frames(1, 0.125f);
    // Both end in the same step; the later one restores last.
    EXPECT_EQ(Local(), foundBySecond);
}

// Deactivating the shake's object stops its routines; the camera must not stay where the last step put it.
TEST_F(CamCameraShakeTest, DeactivatedMidShakeTheCameraGoesBackToRest) {
    for (bool constant : {false, true}) {
        Shaker().Shake(1.0f, 0.3f);
        if (constant) Shaker().ConstantShake();
        Frames(2, 0.125f);
        ASSERT_TRUE(Shaken()) << constant;
        Find("Effects").SetActive(false);
        EXPECT_EQ(Local(), kRest) << constant;
        Frames(10, 0.125f);
        EXPECT_EQ(Local(), kRest) << constant;
        Find("Effects").SetActive(true);
        CamCameraShake::StopConstantShake();
        Shaker().Shake(0.25f, 0.3f);
        Frames(4, 0.125f);
        EXPECT_EQ(Local(), kRest) << "a later shake still finds and restores the rest; " << constant;
    }
}

} // namespace
