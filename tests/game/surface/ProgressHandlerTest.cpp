/*
 * Checks that progress reaches subscribers as the raw share divided by the product of the hard and
 * soft targets, with no upper limit. A tiny measure pushes hand-picked shares through the
 * handler's events, sending the painting state ahead of the progress value, and lambdas record
 * what arrives.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/SceneObject.h"
#include "support/GameFixture.h"
#include "surface/ProgressHandler.h"

using namespace eng;

namespace {

// The smallest measure: reports whatever raw share the test hands it, as every measure does.
class FixedMeasure : public Kestrum::ProgressHandler {
public:
    void Report(float rawShare, bool painting) {
        if (painting)
            PaintStarted();
        else
            PaintEnded();
        ProgressChanged(ScaledProgress(rawShare));
    }
};

using ProgressHandlerTest = eng::testing::GameTest;

TEST_F(ProgressHandlerTest, ReportsTheRawShareScaledByBothTargetsUnclamped) {
    FixedMeasure& measure = SceneObject::Create("Level").AddComponent<FixedMeasure>();
    measure.Report(0.3f, false); // no subscriber: nothing happens

    std::vector<float> progress;
    int started = 0, ended = 0;
    measure.OnProgressChanged.Subscribe([&](float p) { progress.push_back(p); });
    measure.OnPaintStarted.Subscribe([&] { ++started; });
    measure.OnPaintEnded.Subscribe([&] { ++ended; });

    struct Case {
        float hard, soft, raw, expected;
    };
    // 0.65 * 0.8 = 0.52, so a raw 0.26 gives 0.5, and 0.6 gives 1.1538, which must not be cut to
    // 1.
    for (const Case& c : {Case{0.65f, 0.8f, 0.26f, 0.5f}, Case{0.65f, 0.8f, 0.52f, 1.0f},
                          Case{0.65f, 0.8f, 0.6f, 1.1538f}, Case{1.0f, 1.0f, 0.37f, 0.37f}}) {
        measure.hardTarget = c.hard;
        measure.softTarget = c.soft;
        measure.Report(c.raw, false);
        EXPECT_NEAR(progress.back(), c.expected, 1e-4f) << c.raw;
    }
    measure.Report(0.1f, true);
    measure.Report(0.1f, true);
    EXPECT_EQ(started, 2); // repeated on every measurement, not only on a change
    // The four table cases reported with painting false; the report made before subscribing is not
    // counted.
    EXPECT_EQ(ended, 4);
}

} // namespace
