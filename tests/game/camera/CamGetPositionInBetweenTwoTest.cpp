/*
 * Checks a target position placed on the line between two transforms. It is measured from the
 * first one, shaped by a curve and held within a maximum distance, so the order of the two
 * matters. Swapping them, putting them in the same place and leaving one out are covered as well.
 */
#include <gtest/gtest.h>

#include "camera/CamGetPositionInBetweenTwo.h"
#include "core/Log.h"
#include "game/camera/CameraTestScene.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_CameraSystem;
using namespace camera_testing;

namespace {

class CamGetPositionInBetweenTwoTest : public eng::testing::GameTest {
protected:
    // Creates two named targets and a provider that refers to them. The curve and the limit stay
    // at their defaults, so a test sets the ones its result depends on.
    CamGetPositionInBetweenTwo& Between(Vector3 first, Vector3 second) {
        SceneObject& a = SceneObject::Create("First");
        a.GetTransform().SetPosition(first);
        SceneObject& b = SceneObject::Create("Second");
        b.GetTransform().SetPosition(second);
        auto& provider = SceneObject::Create("Method").AddComponent<CamGetPositionInBetweenTwo>();
        provider.SetNewTargets(Ref<Transform>(a.GetTransform()), Ref<Transform>(b.GetTransform()));
        return provider;
    }
};

TEST_F(CamGetPositionInBetweenTwoTest, StopsAtTheLimitFromTheFirstTargetWithTheCurveShapingTheDistance) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float maxDistance;
        float expectedX;
    };
    // The targets are 10 apart, so the midpoint lies at 5. A limit of 4 cuts that to 4, a limit of
    // 100 leaves it, and the rising curve brings it down to 2.5, half the midpoint's distance.
    const Case cases[] = {
        {"limited", AnimationCurve::Constant(1), 4.0f, 4.0f},
        {"midpoint within the limit", AnimationCurve::Constant(1), 100.0f, 5.0f},
        {"curve equal to its input", AnimationCurve::Linear(0, 0, 1, 1), 10.0f, 2.5f},
    };
    for (const Case& c : cases) {
        ResetEngine();
        CamGetPositionInBetweenTwo& provider = Between({0, 0, 0}, {10, 0, 0});
        provider.distanceCurve = c.curve;
        provider.maxDistanceFromFirstTarget = c.maxDistance; // middlePointLerpValue stays 0.5
        EXPECT_VEC_NEAR(provider.GetTargetPosition(), Vector3(c.expectedX, 0, 0), 1e-5f) << c.name;
    }
}

TEST_F(CamGetPositionInBetweenTwoTest, CoincidentTargetsGiveTheFirstAndReversingStartsFromTheSecond) {
    // With no distance between the targets there is no direction to measure along, so the result
    // has to be the first position exactly and not an undefined value.
    CamGetPositionInBetweenTwo& provider = Between({3, 3, 3}, {3, 3, 3});
    provider.distanceCurve = AnimationCurve::Constant(1);
    EXPECT_EQ(provider.GetTargetPosition(), Vector3(3, 3, 3));

    ResetEngine();
    CamGetPositionInBetweenTwo& other = Between({0, 0, 0}, {10, 0, 0});
    other.distanceCurve = AnimationCurve::Constant(1);
    other.maxDistanceFromFirstTarget = 4.0f;
    // The limit now counts from the target at 10 back toward 0, so the position is 10 - 4 = 6.
    other.ReverseTargets();
    EXPECT_VEC_NEAR(other.GetTargetPosition(), Vector3(6, 0, 0), 1e-5f);
    other.SetIsActive(false); // stored only
    EXPECT_FALSE(other.IsActive());
    EXPECT_VEC_NEAR(other.GetTargetPosition(), Vector3(6, 0, 0), 1e-5f);
}

TEST_F(CamGetPositionInBetweenTwoTest, AMissingTargetAimsAtItsOwnPositionAndWarnsOnce) {
    LogCapture log;
    SceneObject& object = SceneObject::Create("Method");
    object.GetTransform().SetPosition({1, 0, 0});
    auto& provider = object.AddComponent<CamGetPositionInBetweenTwo>();
    // Only the second target is left empty: one missing half is enough for the fallback.
    provider.firstTarget = Ref<Transform>(object.GetTransform());
    EXPECT_EQ(provider.GetTargetPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(provider.GetTargetPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Method: CamGetPositionInBetweenTwo"), 1);
}

} // namespace
