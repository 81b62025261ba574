/*
 * Checks the timing, the range and the cancelling of screen fades on an image built from scene
 * data. StartFade takes its first step inside the call, using the current frame's time, and the
 * completion callback comes one frame after the end value is reached. For that reason tests that
 * depend on exact steps run one frame with a known time before they start a fade. Most expected
 * alphas follow from frame time divided by duration, as the default curve is linear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "animation/AnimationCurve.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "data/SceneLoader.h"
#include "input_ui/FadeHandler.h"
#include "support/GameFixture.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

using namespace eng;

namespace {

// A full-screen fade image on an overlay canvas, set up from scene data with the default (linear) curve.
std::string FadeScene(const std::string& extraFields) {
    // The extra fields are pasted into the FadeHandler's field object right after "image", so a
    // non-empty text must begin with its own comma.
    return R"({"objects": [
  {"name": "HUD", "components": [{"type": "Canvas"}],
   "children": [{"name": "Fade",
                 "components": [{"type": "RectTransform", "fields": {"stretch": true}},
                                {"type": "Image", "fields": {"color": [0.1, 0.2, 0.3, 1]}},
                                {"type": "FadeHandler", "fields": {"image": {"object": "HUD/Fade"})" +
           extraFields + "}}]}]}]}";
}

class FadeHandlerTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // ExtraFields is virtual and is called here rather than in a constructor, so a derived
        // fixture's override takes effect.
        SceneLoader::Build(SceneManager::ActiveScene(), Json::parse(FadeScene(ExtraFields())), "hud.json");
        fade = FadeHandler::I();
        ASSERT_NE(fade, nullptr);
        image = SceneManager::ActiveScene().Find("HUD/Fade")->GetComponent<Image>();
        ASSERT_NE(image, nullptr);
    }

    /// More fields of the fade in the scene file (after a comma), for cases that need another curve.
    virtual std::string ExtraFields() const { return {}; }

    /// Runs frames of `frameTime` until `done` is set (at most `limit`); returns how many ran.
    int FramesUntil(const bool& done, float frameTime, int limit = 1000) {
        // `done` is taken by reference, so the change made by the callback ends the loop. If it
        // never comes, the limit stops the loop and is returned as the count.
        int frames = 0;
        while (!done && frames < limit) {
            Frames(1, frameTime);
            ++frames;
        }
        return frames;
    }

    FadeHandler* fade = nullptr;
    Image* image = nullptr;
};

struct FrameCountCase {
    float frameTime;
    float duration;
    int framesToEnd;      // frames after StartFade until the alpha has reached the end value
    int framesToCallback; // frames after StartFade until the callback has run
};

class FadeFrameCount : public FadeHandlerTest, public ::testing::WithParamInterface<FrameCountCase> {};

// The first step runs inside StartFade with this frame's time, so the last step that moves the alpha already
// reaches the end and the callback comes one frame later.
TEST_P(FadeFrameCount, ReachesTheEndThenCallsBackOneFrameLater) {
    const FrameCountCase& c = GetParam();
    // Sets the frame time that StartFade will use for its first step.
    Frames(1, c.frameTime);
    bool done = false;
    fade->StartFade(0, 1, c.duration, [&] { done = true; });
    EXPECT_NEAR(fade->Alpha(), c.frameTime / c.duration, 1e-5f) << "the start value is never shown for a frame";

    // Stays at -1 until the first frame that shows the end value, so later frames cannot overwrite
    // it.
    int reachedEnd = -1;
    for (int frame = 1; frame <= c.framesToCallback && !done; ++frame) {
        Frames(1, c.frameTime);
        if (reachedEnd < 0 && fade->Alpha() >= 1.0f - 1e-6f) reachedEnd = frame;
        EXPECT_EQ(done, frame == c.framesToCallback) << "frame " << frame;
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(reachedEnd, c.framesToEnd);
    EXPECT_EQ(fade->Alpha(), 1.0f);
}

// With 0.25 of 1 second the alpha is 0.25 in the call, then 0.5, 0.75 and 1 after frames 1 to 3,
// and frame 4 calls back. With 0.5 of 0.75 the second step overshoots and is held at 1, so frame 1
// is the end and frame 2 calls back.
INSTANTIATE_TEST_SUITE_P(Frames, FadeFrameCount,
                         ::testing::Values(FrameCountCase{0.25f, 1.0f, 3, 4}, FrameCountCase{1.0f / 64, 1.0f, 63, 64},
                                           FrameCountCase{0.5f, 0.75f, 1, 2}, FrameCountCase{0.02f, 0.5f, 24, 25}));

TEST_F(FadeHandlerTest, OneSecondAtSixtyFramesTakesAboutSixtyOneFrames) {
    Frames(1, 1.0f / 60);
    bool done = false;
    fade->StartFade(0, 1, 1.0f, [&] { done = true; });
    int frames = FramesUntil(done, 1.0f / 60);
    // 1/60 is not exact in binary, so the summed time may fall just short of one second and cost
    // one more frame. Hence a range and not a fixed count.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 61);
}

TEST_F(FadeHandlerTest, RunsOnRealTimeWhileTheGameIsPaused) {
    Frames(1, 0.25f);
    Time::SetTimeScale(0.0f);
    bool done = false;
    fade->StartFadeOut(1.0f, [&] { done = true; });
    Frames(1, 0.25f);
    EXPECT_NEAR(fade->Alpha(), 0.5f, 1e-6f);
    // The alpha is at 0.5 by now; two frames bring it to 0.75 and 1, and the third calls back,
    // although scaled time stands still.
    EXPECT_EQ(FramesUntil(done, 0.25f), 3);
    EXPECT_EQ(fade->Alpha(), 1.0f);
    Time::SetTimeScale(1.0f);
}

TEST_F(FadeHandlerTest, ZeroOrNegativeDurationEndsAndCallsBackInsideTheCall) {
    // Neither duration leaves a length to divide the elapsed time by, so the fade has to jump
    // straight to its end value.
    for (float duration : {0.0f, -1.0f}) {
        int calls = 0;
        fade->StartFade(0.2f, 0.7f, duration, [&] { ++calls; });
        EXPECT_EQ(calls, 1) << duration;
        EXPECT_FLOAT_EQ(fade->Alpha(), 0.7f);
        Frames(2);
        EXPECT_EQ(calls, 1) << "a finished fade calls back once";
    }
}

TEST_F(FadeHandlerTest, NewFadeCancelsTheRunningOneWhoseCallbackNeverRuns) {
    Frames(1, 0.1f);
    int firstCalls = 0, secondCalls = 0;
    fade->StartFade(0, 1, 1.0f, [&] { ++firstCalls; });
    Frames(3, 0.1f);
    // One step in the call and three frames make 4 × 0.1.
    EXPECT_NEAR(fade->Alpha(), 0.4f, 1e-5f);

    fade->StartFade(1, 0, 0.5f, [&] { ++secondCalls; });
    // A step is now 0.1 / 0.5 = 0.2 downwards from 1. The new start does not depend on the 0.4 the
    // old fade had reached.
    EXPECT_NEAR(fade->Alpha(), 0.8f, 1e-5f) << "jumps to the new start and takes its first step";
    Frames(4, 0.1f);
    EXPECT_NEAR(fade->Alpha(), 0.0f, 1e-5f);
    EXPECT_EQ(secondCalls, 0) << "the new fade runs its full course";
    // Long enough for the first fade to have finished too, had it still been running.
    Frames(20, 0.1f);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(fade->Alpha(), 0.0f);
}

TEST_F(FadeHandlerTest, CallbackCanStartTheNextFade) {
    // A level swap fades in from the fade-out's completion.
    Frames(1, 0.25f);
    std::vector<std::string> calls;
    fade->StartFadeOut(0.5f, [&] {
        calls.push_back("out");
        fade->StartFadeIn(0.5f, [&] { calls.push_back("in"); });
    });
    // The alpha is 0.5 in the call and 1 after the first frame. The second frame calls back, and
    // the fade-in started there takes its own first step at once, from 1 to 0.5.
    Frames(2, 0.25f);
    ASSERT_EQ(calls, std::vector<std::string>{"out"});
    EXPECT_NEAR(fade->Alpha(), 0.5f, 1e-6f);
    Frames(3, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"out", "in"}));
    EXPECT_EQ(fade->Alpha(), 0.0f);
}

// A curve that dips below 0 and rises above 1 on its way.
class OvershootingFade : public FadeHandlerTest {
protected:
    // The leading comma joins this to the image field. The middle key of 1.6 would push the alpha
    // past the end value if it were applied unchecked.
    std::string ExtraFields() const override { return R"(, "fadeCurve": {"keys": [[0, -0.5], [0.5, 1.6], [1, 1]]})"; }
};

TEST_F(OvershootingFade, AlphaNeverLeavesTheRangeFromStartToEnd) {
    Frames(1, 0.05f);
    // Both directions are tried because the limits swap places when the start is above the end.
    for (auto [start, end] : {std::pair{0.0f, 1.0f}, std::pair{1.0f, 0.0f}}) {
        bool done = false;
        // Each starts at the opposite extreme, so the first alpha sampled replaces it. The end
        // value is sampled as well, since it is shown for a frame before the callback.
        float low = 1.0f, high = 0.0f;
        fade->StartFade(start, end, 1.0f, [&] { done = true; });
        while (!done) {
            low = std::min(low, fade->Alpha());
            high = std::max(high, fade->Alpha());
            Frames(1, 0.05f);
        }
        EXPECT_EQ(low, 0.0f) << start;
        EXPECT_EQ(high, 1.0f) << start;
    }
}

TEST_F(FadeHandlerTest, AlphaKeepsRedGreenAndBlue) {
    fade->SetAlpha(0.25f);
    EXPECT_EQ(image->color, Color(0.1f, 0.2f, 0.3f, 0.25f));
    fade->SetColor(Color(1, 0, 0, 0.5f));
    EXPECT_EQ(fade->Color(), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(fade->Alpha(), 0.5f);
    // The fade moves the alpha only, so the red set just before must still be there.
    fade->StartFadeIn(1.0f);
    EXPECT_EQ(image->color.r, 1.0f);
    EXPECT_EQ(image->color.g, 0.0f);
}

TEST_F(FadeHandlerTest, FadeInAndOutStartFromTheirEndWhateverTheAlphaWas) {
    // An alpha of 0.5 is neither end, so a fade that began from the current value could not go
    // unnoticed in the checks below.
    fade->SetAlpha(0.5f);
    fade->StartFadeIn(0.0f);
    EXPECT_EQ(fade->Alpha(), 0.0f);
    fade->StartFadeOut(0.0f);
    EXPECT_EQ(fade->Alpha(), 1.0f);

    Frames(1, 0.1f);
    fade->SetAlpha(0.0f);
    fade->StartFadeIn(1.0f);
    // The alpha was 0, yet the fade-in begins at 1 and takes one step of 0.1.
    EXPECT_NEAR(fade->Alpha(), 0.9f, 1e-6f);
    fade->SetAlpha(1.0f);
    fade->StartFadeOut(1.0f);
    EXPECT_NEAR(fade->Alpha(), 0.1f, 1e-6f);
}

TEST_F(FadeHandlerTest, DeactivatingTheFadeStopsItWithoutACallback) {
    Frames(1, 0.1f);
    bool done = false;
    fade->StartFadeOut(0.5f, [&] { done = true; });
    fade->GetSceneObject().SetActive(false);
    Frames(10, 0.1f);
    EXPECT_FALSE(done);
    // 0.1 / 0.5 = 0.2 is the step taken inside StartFadeOut; the ten frames on the inactive object
    // add nothing.
    EXPECT_NEAR(fade->Alpha(), 0.2f, 1e-6f);
}

TEST_F(FadeHandlerTest, WithoutAnImageTheFadeStillKeepsTimeAndCallsBack) {
    auto document = Json::parse(R"({"objects": [{"name": "Bare", "components": [{"type": "FadeHandler"}]}]})");
    // The old fade has to be gone before the bare one is built, so that I() can return the new
    // one.
    Destroy(fade->GetSceneObject());
    Frames(1, 0.25f);
    SceneLoader::Build(SceneManager::ActiveScene(), document, "bare.json");
    FadeHandler* bare = FadeHandler::I();
    ASSERT_NE(bare, nullptr);
    bool done = false;
    bare->StartFadeOut(0.5f, [&] { done = true; });
    EXPECT_EQ(FramesUntil(done, 0.25f), 2);
    // There is no image to hold an alpha, so it reads as 0 even after a completed fade-out.
    EXPECT_EQ(bare->Alpha(), 0.0f);
}

} // namespace
