/*
 * Checks the timed effects that drive a transform from curves, and the loading of those curves
 * from JSON files. The fixture gives the effect a straight x curve from 0 to 1, so the target's x
 * position shows directly how far the effect has run. Run writes the first step at once, Frames
 * advances the rest, and the manager is asked by the effect's hash whether it is still running.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/SceneObject.h"
#include "core/Time.h"
#include "data/AssetStore.h"
#include "data/LoadError.h"
#include "support/GameFixture.h"
#include "support/TempAssets.h"
#include "utilities/JuiceManager.h"

using namespace eng;
using namespace Kestrum::_Core::Utilities;

namespace {

class JuiceManagerTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        manager = &SceneObject::Create("Juice").AddComponent<JuiceManager>();
        target = &SceneObject::Create("Target").GetTransform();
        curves = std::make_unique<JuiceCurves>();
        curves->effectsPosition = true;
        curves->xPosCurve = AnimationCurve::Linear(0, 0, 1, 1);
        juice.targetTransform = Ref<Transform>(target);
        juice.juiceCurves = Ref<JuiceCurves>(curves.get());
    }
    JuiceManager* manager = nullptr;
    Transform* target = nullptr;
    // Owns the curves that juice refers to. It is declared before juice, so it is destroyed after
    // it.
    std::unique_ptr<JuiceCurves> curves;
    Juice juice;
};

TEST_F(JuiceManagerTest, WritesAtEachStepsRatioThenAtOneAFrameLater) {
    struct Case {
        float frame;
        std::vector<float> xs; // the position curve reads back the ratio: after Run, then after each frame
        int framesRunning;
    };
    const float cap = Time::MaximumDeltaTime();
    Time::SetMaximumDeltaTime(1.0f); // frames of 0.375 s are longer than the default cap
    // With a duration of 0.5, a frame of 0.125 adds a ratio of 0.25. A frame of 0.375 gives 0.75,
    // then 1.5, which is held at 1. The effect runs one more frame after reaching 1, hence the
    // repeated last value. These numbers are exact in binary, so the lists can be compared for
    // equality.
    for (const Case& c : {Case{0.125f, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, 4}, Case{0.375f, {0.75f, 1.0f, 1.0f}, 2}}) {
        juice.duration = 0.5f;
        target->SetLocalPosition(Vector3::Zero());
        Frames(1, c.frame); // the frame's delta is what the first step adds
        juice.Run();
        std::vector<float> xs{target->LocalPosition().x};
        int running = 0;
        // The limit of 20 ends the loop if an effect never finishes.
        while (manager->IsRunning(juice.hash) && running < 20) {
            Frames(1, c.frame);
            xs.push_back(target->LocalPosition().x);
            ++running;
        }
        EXPECT_EQ(running, c.framesRunning) << c.frame;
        EXPECT_EQ(xs, c.xs) << c.frame;
    }
    // The cap is a global setting, so the saved value is put back.
    Time::SetMaximumDeltaTime(cap);
}

TEST_F(JuiceManagerTest, StopWritesTheEndValuesAndRefusesAnEffectThatIsNotRunning) {
    juice.duration = 1.0f;
    target->SetLocalPosition({7, 0, 0});
    EXPECT_THROW(juice.Stop(), std::out_of_range);
    EXPECT_EQ(target->LocalPosition().x, 7); // nothing written

    Frames(1, 0.1f);
    juice.Run();
    Frames(2, 0.1f);
    // About 0.3 of the effect has run, so an x of 1 can only come from Stop writing the end value.
    juice.Stop();
    EXPECT_FLOAT_EQ(target->LocalPosition().x, 1.0f);
    EXPECT_FALSE(manager->IsRunning(juice.hash));
    Frames(3, 0.1f);
    EXPECT_FLOAT_EQ(target->LocalPosition().x, 1.0f);
}

TEST_F(JuiceManagerTest, RunningAgainRestartsTheEffectAndTimeScaleZeroHoldsIt) {
    juice.duration = 1.0f;
    Frames(1, 0.25f);
    juice.Run();
    Frames(2, 0.25f); // ratio 0.75
    juice.Run();      // restart: back to the first step's ratio
    EXPECT_FLOAT_EQ(target->LocalPosition().x, 0.25f);
    Time::SetTimeScale(0);
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(target->LocalPosition().x, 0.25f);
    Time::SetTimeScale(1);
    // From 0.25, three frames reach 1 and the fourth ends the effect, so the held frames added
    // nothing.
    Frames(4, 0.25f);
    EXPECT_FALSE(manager->IsRunning(juice.hash));
    EXPECT_FLOAT_EQ(target->LocalPosition().x, 1.0f);
}

TEST_F(JuiceManagerTest, EffectWithEverySwitchOffLeavesTheTargetAndHashesDiffer) {
    curves->effectsPosition = false;
    target->SetLocalPosition({3, 4, 5});
    Frames(1, 0.1f);
    juice.Run();
    // The duration is left at its default here; the effect must be over within these five frames
    // even though it writes nothing.
    Frames(5, 0.1f);
    EXPECT_FALSE(manager->IsRunning(juice.hash));
    EXPECT_EQ(target->LocalPosition(), Vector3(3, 4, 5));
    // Effects are looked up by hash, so two new ones must not share it.
    EXPECT_NE(Juice().hash, Juice().hash);
}

TEST_F(JuiceManagerTest, CurveFilesLoadWithDefaultsAndRefuseUnknownFields) {
    eng::testing::TempAssets assets;
    // Each key is a time and a value. The y curve is left out and must read 1, which keeps that
    // axis at its size.
    assets.Write("Juice/pop.juice.json",
                 R"({"effectsScale": true, "xScaleCurve": {"keys": [[0, 1], [0.5, 1.2], [1, 1]]}})");
    assets.Write("Juice/bad.juice.json", R"({"effectsScael": true})");
    Ref<JuiceCurves> pop(AssetStore::Load<JuiceCurves>("Juice/pop.juice.json"));
    ASSERT_TRUE(pop);
    EXPECT_TRUE(pop->effectsScale);
    EXPECT_FALSE(pop->effectsPosition);
    EXPECT_FLOAT_EQ(pop->xScaleCurve.Evaluate(0.5f), 1.2f);
    EXPECT_FLOAT_EQ(pop->yScaleCurve.Evaluate(0.5f), 1.0f);
    // A misspelt field must fail the load instead of quietly leaving the switch off.
    EXPECT_THROW(AssetStore::Load<JuiceCurves>("Juice/bad.juice.json"), LoadError);
}

} // namespace
