/*
 * Checks that debug drawing takes nothing while off, collects lines while on, and builds its
 * shapes from the expected segments. Lines from direct calls and from gizmos wait in one pending
 * list, which the backend can see while it draws and which is empty once the frame is over. The
 * frame tests therefore count inside a backend of their own, while the shape test runs no frames
 * and reads the list directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/SceneObject.h"
#include "engine/render/RenderTestFixture.h"
#include "render/DebugDraw.h"
#include "render/GizmoSource.h"
#include "render/RenderBackend.h"
#include "render/Renderer.h"

using namespace eng;

namespace {

// Counts its gizmo calls and submits one line each time.
class Marker : public Behaviour, public GizmoSource {
public:
    int calls = 0;
    void DrawGizmos() override {
        ++calls;
        DebugDraw::Line(Vector3::Zero(), Vector3::Up(), Color::Red());
    }
};

// Notes how many debug lines were pending while the frame was drawn.
class LineCountingBackend : public RenderBackend {
public:
    // The renderer takes ownership of the backend, so the count goes out through a pointer to the
    // caller's variable, which must live as long as frames are drawn.
    explicit LineCountingBackend(size_t* out) : seen(out) {}
    void Draw(const RenderFrame&) override { *seen = DebugDraw::Pending().size(); }
    size_t* seen;
};

class DebugDrawTest : public eng::testing::RenderTest {
protected:
    void TearDown() override {
        // The counting backend points at a local of the test body, which no longer exists here. It
        // is dropped before the base tear-down so that no later frame can write through that
        // pointer.
        Renderer::SetBackend(nullptr);
        RenderTest::TearDown();
    }
};

TEST_F(DebugDrawTest, StartsOffAndWhileOffTakesNothingAndAsksNoGizmo) {
    EXPECT_FALSE(DebugDraw::Enabled());
    Marker& marker = SceneObject::Create("Marker").AddComponent<Marker>();
    DebugDraw::Line(Vector3::Zero(), Vector3::One());
    DebugDraw::WireSphere(Vector3::Zero(), 1.0f);
    DebugDraw::WireCube(Vector3::Zero(), Vector3::One());
    Frames(3);
    EXPECT_EQ(marker.calls, 0);
    EXPECT_TRUE(DebugDraw::Pending().empty());
    EXPECT_EQ(DebugDraw::Pending().capacity(), 0u); // nothing was ever allocated
}

TEST_F(DebugDrawTest, OnItCollectsTheGizmosOfActiveObjectsDrawsThemAndDropsThemAfterTheFrame) {
    size_t drawn = 0;
    Renderer::SetBackend(std::make_unique<LineCountingBackend>(&drawn));
    Marker& shown = SceneObject::Create("Shown").AddComponent<Marker>();
    SceneObject& hidden = SceneObject::Create("Hidden");
    Marker& hiddenMarker = hidden.AddComponent<Marker>();
    hidden.SetActive(false);
    Marker& switchedOff = SceneObject::Create("Off").AddComponent<Marker>();
    switchedOff.SetEnabled(false);

    DebugDraw::SetEnabled(true);
    DebugDraw::Arrow(Vector3::Zero(), Vector3(0, 0, 2)); // submitted by a hook before the frame: 5 lines
    Frames(1);
    // Five lines from the arrow and one from the shown marker. The hidden object's marker and the
    // disabled one would each have added another.
    EXPECT_EQ(drawn, 6u);
    EXPECT_EQ(shown.calls, 1);
    EXPECT_EQ(hiddenMarker.calls + switchedOff.calls, 0);
    EXPECT_TRUE(DebugDraw::Pending().empty());

    DebugDraw::Toggle();
    Frames(1);
    // Still 1: with drawing toggled off, the second frame asked no gizmo.
    EXPECT_EQ(shown.calls, 1);
    EXPECT_FALSE(DebugDraw::Enabled());
}

// The lines one shape submits, on its own.
template <class Submit>
std::vector<DebugLine> Lines(Submit submit) {
    // Lines left by an earlier shape would be counted too, so the list is emptied first. Drawing
    // must be switched on beforehand, or the result is empty.
    DebugDraw::Clear();
    submit();
    return DebugDraw::Pending();
}

TEST_F(DebugDrawTest, ShapesAreMadeOfSegmentsOnTheirOutline) {
    DebugDraw::SetEnabled(true);
    auto line = Lines([] { DebugDraw::Line({0, 0, 0}, {1, 0, 0}, Color::Green()); });
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].color, Color::Green());
    EXPECT_EQ(Lines([] { DebugDraw::Arrow({0, 0, 0}, {0, 0, 2}); }).size(), 5u);
    EXPECT_EQ(Lines([] { DebugDraw::Circle({0, 0, 0}, {0, 0, 0}, 2.0f); }).size(), 0u); // no plane, no circle

    struct Case {
        const char* name;
        std::vector<DebugLine> lines;
        size_t count;
        float startDistance; // of every segment's start from the centre
    };
    // A full circle has 32 segments, so a quarter arc has 32 * 90 / 360 = 8, and the sphere's 96
    // equal three circles. The cube is given by its full side: 4 puts the corners at ±2 on each
    // axis, at a distance of sqrt(4 + 4 + 4) = 2 * sqrt(3).
    const Case cases[] = {
        {"circle", Lines([] {
             DebugDraw::Circle({0, 0, 0}, {0, 1, 0}, 2.0f);
         }),
         32, 2.0f},
        {"quarter arc", Lines([] {
             DebugDraw::Arc({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 90.0f, 2.0f);
         }),
         8, 2.0f},
        {"wire sphere", Lines([] {
             DebugDraw::WireSphere({0, 0, 0}, 2.0f);
         }),
         96, 2.0f},
        {"wire cube", Lines([] {
             DebugDraw::WireCube({0, 0, 0}, {4, 4, 4});
         }),
         12, 2.0f * std::sqrt(3.0f)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.lines.size(), c.count) << c.name;
        for (const DebugLine& l : c.lines)
            EXPECT_NEAR(l.from.Magnitude(), c.startDistance, 1e-5f) << c.name;
    }
    // A cube without depth still submits all 12 edges. The checks below rely on the first edge
    // starting at the corner (-1, -1), whose distance from the centre, sqrt(2), is kept by the
    // turn.
    auto turned = Lines([] { DebugDraw::WireCube({0, 0, 0}, {2, 2, 0}, Quaternion::Euler(0, 0, 45)); });
    ASSERT_EQ(turned.size(), 12u);
    EXPECT_NEAR(turned[0].from.x, 0.0f, 1e-5f); // the corner (-1, -1) turned 45 degrees onto the y axis
    EXPECT_NEAR(turned[0].from.y, -std::sqrt(2.0f), 1e-5f);
    // Turning about +y by 90 degrees carries +x onto -z.
    DebugLine last = Lines([] { DebugDraw::Arc({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 90.0f, 1.0f); }).back();
    // The table above looked at starts only, and an arc turning the wrong way would have passed
    // it. The end of the last segment settles the direction.
    EXPECT_NEAR(last.to.x, 0.0f, 1e-5f);
    EXPECT_NEAR(last.to.z, -1.0f, 1e-5f);
}

} // namespace
