/*
 * Checks curve evaluation against values worked out by hand, then key editing, the JSON forms and
 * the use of a curve as a reflected component field. Evaluation is cubic between neighbouring
 * keys, with tangents as slopes, and holds the end values outside the keys. Evaluation and key
 * lookup both rely on the keys being in time order, so construction, editing and reading JSON have
 * to keep it. The extreme cases guard against infinities and NaN leaking out of the arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "animation/AnimationCurve.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "data/SceneLoader.h"
#include "data/TypeRegistry.h"
#include "support/EngineFixture.h"
#include "support/TempAssets.h"

using namespace eng;

namespace {

class AnimationCurveTest : public eng::testing::EngineTest {};

struct Sample {
    float time;
    float expected;
};

TEST_F(AnimationCurveTest, EaseInOutIsTheSmoothStepAndHoldsItsEnds) {
    // Flat tangents at both ends reduce the cubic to 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 =
    // 0.15625. Times before 0 or after 1 give the end values.
    AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    for (Sample s : {Sample{0.5f, 0.5f}, Sample{0.25f, 0.15625f}, Sample{0.75f, 0.84375f}, Sample{-3.0f, 0.0f},
                     Sample{0.0f, 0.0f}, Sample{1.0f, 1.0f}, Sample{7.0f, 1.0f}})
        EXPECT_NEAR(curve.Evaluate(s.time), s.expected, 1e-6f) << "t = " << s.time;
    // The same shape stretched over other times and values.
    EXPECT_NEAR(AnimationCurve::EaseInOut(2, 10, 6, 20).Evaluate(3), 10 + 10 * 0.15625f, 1e-5f);
}

TEST_F(AnimationCurveTest, LinearFollowsTheLineBetweenItsKeysAndHoldsOutside) {
    // The slope is (-2 - 2) / (3 - 1) = -2, so time 2.75 gives 2 - 2 * 1.75 = -1.5.
    AnimationCurve curve = AnimationCurve::Linear(1, 2, 3, -2);
    for (Sample s :
         {Sample{1.5f, 1.0f}, Sample{2.0f, 0.0f}, Sample{2.75f, -1.5f}, Sample{0.0f, 2.0f}, Sample{10.0f, -2.0f}})
        EXPECT_NEAR(curve.Evaluate(s.time), s.expected, 1e-5f) << "t = " << s.time;
}

TEST_F(AnimationCurveTest, TangentsAreScaledByTheSpanBetweenKeys) {
    // Leaving the first key with slope 1 over a span of 2: h10(0.5) = 0.125, times the span.
    AnimationCurve curve({Keyframe(0, 0, 0, 1), Keyframe(2, 0, 0, 0)});
    EXPECT_NEAR(curve.Evaluate(1.0f), 0.25f, 1e-6f);
    // An infinite tangent holds the earlier key's value up to the next key.
    AnimationCurve stepped({Keyframe(0, 3, 0, std::numeric_limits<float>::infinity()), Keyframe(1, 5)});
    EXPECT_EQ(stepped.Evaluate(0.99f), 3.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
}

TEST_F(AnimationCurveTest, DegenerateCurvesGiveDefinedValues) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_EQ(AnimationCurve::Constant(4).Evaluate(-100.0f), 4.0f);
    EXPECT_EQ(AnimationCurve::Constant(4).Evaluate(100.0f), 4.0f);
    // NaN compares false with every key time; the defined answer is the first key's value. The
    // curve starts at 1 so that this differs from the 0 of an empty curve.
    EXPECT_EQ(AnimationCurve::EaseInOut(0, 1, 1, 2).Evaluate(std::nanf("")), 1.0f);
    // Both ends share time 1, which leaves no span to divide by for a slope; the start value wins.
    EXPECT_EQ(AnimationCurve::Linear(1, 5, 1, 9).Evaluate(1.0f), 5.0f);
}

TEST_F(AnimationCurveTest, KeysStayInTimeOrder) {
    AnimationCurve curve({Keyframe(1, 10), Keyframe(0, 0)});
    EXPECT_EQ(curve.keys[0].time, 0.0f);
    // AddKey returns the index in time order, here between the keys at 0 and 1.
    EXPECT_EQ(curve.AddKey(0.5f, 5.0f), 1);
    // A second key at a time already taken is refused with -1 and the first stays.
    EXPECT_EQ(curve.AddKey(0.5f, 7.0f), -1);
    // Moving a key re-sorts it: time 2 lies after 0.5 and 1, so the key formerly at index 0 ends
    // at index 2.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 20)), 2);
    EXPECT_EQ(curve.keys.front().time, 0.5f);
    // An index out of range is ignored, so three keys remain.
    curve.RemoveKey(9);
    EXPECT_EQ(curve.Length(), 3);
}

TEST_F(AnimationCurveTest, JsonFormsRead) {
    // Without "start" and "end" the preset runs from (0, 0) to (1, 1).
    EXPECT_EQ(AnimationCurve::FromJson(Json::parse(R"({"preset": "easeInOut"})")),
              AnimationCurve::EaseInOut(0, 0, 1, 1));
    EXPECT_EQ(AnimationCurve::FromJson(Json::parse(R"({"preset": "linear", "start": [0, 1], "end": [2, 3]})")),
              AnimationCurve::Linear(0, 1, 2, 3));
    EXPECT_EQ(AnimationCurve::FromJson(Json::parse(R"({"preset": "constant", "value": 2})")),
              AnimationCurve::Constant(2));
    // An array key reads as time, value, in tangent, out tangent, and "step" stands for an
    // infinite tangent. The later key is listed first to show that reading sorts them too.
    AnimationCurve keyed = AnimationCurve::FromJson(
        Json::parse(R"({"keys": [[1, 2, 0.5, "step"], {"time": 0, "value": 1, "outTangent": 3}]})"));
    ASSERT_EQ(keyed.Length(), 2);
    EXPECT_EQ(keyed.keys[0], Keyframe(0, 1, 0, 3));
    EXPECT_TRUE(std::isinf(keyed.keys[1].outTangent));
}

TEST_F(AnimationCurveTest, KeysSpanningBeyondTheFloatRangeStillGiveNumbersBetweenThem) {
    // The largest float is about 3.4e38, so the distance from -3e38 to 3e38 overflows to infinity
    // when taken in float. The first curve does this in time, the second in value with huge
    // tangents, the third in both, where a naive slope would be infinity / infinity, a NaN.
    const AnimationCurve curves[] = {
        AnimationCurve::FromJson(Json::parse(R"({"keys": [[-3e38, 0], [3e38, 1]]})")),
        AnimationCurve::FromJson(Json::parse(R"({"keys": [[0, -3e38, 3e38, 3e38], [1, 3e38, 3e38, 3e38]]})")),
        AnimationCurve::FromJson(Json::parse(R"({"preset": "linear", "start": [-3e38, -3e38], "end": [3e38, 3e38]})")),
    };
    for (const AnimationCurve& curve : curves) {
        for (float t : {-1e38f, -0.5f, 0.0f, 0.25f, 0.5f, 1e38f}) {
            const float value = curve.Evaluate(t);
            EXPECT_TRUE(std::isfinite(value)) << "at " << t << ": " << value;
        }
    }
    // Time 0 is the midpoint of the two keys, so the smooth step gives exactly half.
    EXPECT_NEAR(curves[0].Evaluate(0.0f), 0.5f, 1e-6f);
    // An infinite tangent would also turn the line into a step.
    EXPECT_TRUE(std::isfinite(curves[2].keys[0].outTangent));
}

TEST_F(AnimationCurveTest, BadJsonIsRefusedWithThePlace) {
    struct Bad {
        const char* text;
        const char* message;
    };
    // Every message holds the place or the reason. A key array of three elements is refused,
    // although two and four are read, because it gives only one of the two tangents.
    for (Bad bad : {Bad{R"([0, 1])", "expected a curve object"}, Bad{R"({"keys": [[0, 1], [1, "x"]]})", "keys[1][1]"},
                    Bad{R"({"keys": [[0, 1, 2]]})", "keys[0]"}, Bad{R"({"preset": "bouncy"})", "unknown preset"},
                    Bad{R"({"keys": [], "speed": 2})", "speed: unknown key"},
                    Bad{R"({"preset": "linear", "start": [0]})", "start"}}) {
        try {
            AnimationCurve::FromJson(Json::parse(bad.text));
            ADD_FAILURE() << bad.text << " was accepted";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
        }
    }
}

// Its default curve rises while the scene file's falls, so a field left unread shows up in the
// value.
class Fader : public Behaviour {
public:
    AnimationCurve fade = AnimationCurve::Linear(0, 0, 1, 1);
    static void Reflect(TypeBuilder<Fader>& type) { type.Field("fade", &Fader::fade); }
};

TEST_F(AnimationCurveTest, IsAFieldOfSceneFiles) {
    // The scene names the component by this string, so it must be registered before the load.
    TypeRegistry::Register<Fader>("Test::Fader");
    SceneLoader::Install();
    eng::testing::TempAssets assets;
    assets.Write("Scenes/Fade.json", R"({"objects": [{"name": "Fade", "components": [
        {"type": "Test::Fader", "fields": {"fade": {"keys": [[0, 1], [1, 0]]}}}]}]})");
    ASSERT_TRUE(SceneLoader::LoadInto(SceneManager::ActiveScene(), "Scenes/Fade.json"));
    auto* fader = SceneManager::ActiveScene().FindRoot("Fade")->GetComponent<Fader>();
    // Keys without tangents are flat, which makes this a falling smooth step: 0.84375 here, where
    // the default line would give 0.25.
    EXPECT_NEAR(fader->fade.Evaluate(0.25f), 1.0f - 0.15625f, 1e-6f);
}

} // namespace
