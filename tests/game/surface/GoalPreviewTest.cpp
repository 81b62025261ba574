#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "managers/Level.h"
#include "math/Quaternion.h"
#include "mesh/MeshFilter.h"
#include "render/Texture2D.h"
#include "support/GameFixture.h"
#include "surface/DeformableMesh.h"
#include "surface/GoalPreview.h"

using namespace eng;
using Kestrum::GoalPreview;

namespace {

class GoalPreviewTest : public eng::testing::GameTest {};

// The finished shape is where the deformers take every vertex once they have been everywhere: the same nearest
// target in the mesh's own space, for a few targets (which the deformers scan) and for many (which they look up in
// a tree), on a mesh object that stands at the origin and on one that is moved, turned and scaled.
TEST_F(GoalPreviewTest, FinishedVerticesAreWhereTheDeformersLeaveEveryVertex) {
    struct Case {
        int targets;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    const Case cases[] = {
        {8, Vector3::Zero(), Quaternion::Identity(), Vector3::One()},
        {300, Vector3::Zero(), Quaternion::Identity(), Vector3::One()},
        {300, Vector3(2, -1, 3), Quaternion::Euler(20, 40, -10), Vector3(1.5f, 0.5f, 2.0f)},
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-2.0f, 2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.targets << " targets at " << c.position);
        std::unique_ptr<Mesh> mesh = Mesh::CreateSphere(1.0f, 24, 12);
        SceneObject& object = SceneObject::Create("Model");
        object.GetTransform().SetPositionAndRotation(c.position, c.rotation);
        object.GetTransform().SetLocalScale(c.scale);
        object.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*mesh));
        auto& deformable = object.AddComponent<SurfaceDeformation::DeformableMesh>();
        std::vector<Vector3> targets;
        for (int i = 0; i < c.targets; ++i)
            targets.push_back(c.position + Vector3(spread(random), spread(random), spread(random)));

        const std::vector<Vector3> finished =
            GoalPreview::FinishedVertices(mesh->Vertices(), object.GetTransform(), targets);
        deformable.DeformThePlane(c.position, targets, 1e4f);
        ASSERT_EQ(deformable.DeformedCount(), deformable.VertCount());
        EXPECT_EQ(finished, deformable.Verts());
        EXPECT_EQ(GoalPreview::FinishedVertices(mesh->Vertices(), object.GetTransform(), {}), mesh->Vertices())
            << "without targets nothing moves";
    }
}

// The miniature rests with the relief toward its camera (which looks along +z): the turn brings the middle of
// the moved vertices, weighted by how far each moves, in front; a shape that moves nothing, or moves only along
// the upright axis, gives no turn of its own.
TEST_F(GoalPreviewTest, TheReliefAngleTurnsTheMovedSideTowardTheCamera) {
    struct Case {
        Vector3 side; // the direction of the moved patch from the middle
        float lift;   // how far the patch moves
        float angle;  // NaN: no turn of its own
    };
    const Case cases[] = {
        {{0, 0, -1}, 0.4f, 0.0f},    {{1, 0, 0}, 0.4f, 90.0f}, {{1, 0, 1}, 0.3f, 135.0f},
        {{-1, 0, -1}, 0.2f, -45.0f}, {{0, 1, 0}, 0.5f, NAN},   {{1, 0, 0}, 0.0f, NAN},
    };
    const Vector3 center(0.5f, 0.0f, -0.25f);
    std::unique_ptr<Mesh> mesh = Mesh::CreateSphere(1.0f, 24, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.side << " lifted " << c.lift);
        std::vector<Vector3> before, after;
        for (const Vector3& v : mesh->Vertices()) {
            before.push_back(center + v);
            // The patch facing `side` rises along its normals; a small one on the far side sinks a little.
            const float facing = Vector3::Dot(v, c.side.Normalized());
            const float move = facing > 0.7f ? c.lift : (facing < -0.95f ? -0.05f * c.lift : 0.0f);
            after.push_back(center + v * (1.0f + move));
        }
        const float angle = GoalPreview::ReliefAngle(before, after, center);
        if (std::isnan(c.angle)) {
            EXPECT_TRUE(std::isnan(angle)) << angle;
            continue;
        }
        ASSERT_TRUE(std::isfinite(angle));
        EXPECT_NEAR(angle, c.angle, 3.0f); // the sphere's facets lean the patch a little
        const Vector3 turned = Quaternion::Euler(0.0f, angle, 0.0f) * c.side.Normalized();
        EXPECT_LT(turned.z, -0.995f * std::sqrt(1.0f - c.side.Normalized().y * c.side.Normalized().y)) << turned;
    }
}

// The painted picture shows the paint colour exactly where the comparison picture marks a texel (alpha 0.7 or
// more, as the paint progress counts), the base picture elsewhere, at the larger picture's size.
TEST_F(GoalPreviewTest, ThePaintedPictureShowsThePaintColourWhereTheComparisonMarks) {
    Texture2D comparison(4, 2, TextureFormat::RGBAFloat); // float: the alphas stay exact at the threshold
    const float alphas[] = {0.0f, 0.69f, 0.7f, 1.0f, 1.0f, 0.3f, 0.75f, 0.0f};
    for (int i = 0; i < 8; ++i)
        comparison.SetPixel(i % 4, i / 4, Color(0, 0, 0, alphas[i]));
    Texture2D base(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            base.SetPixel(x, y, Color(x / 8.0f, y / 4.0f, 0.5f, 1));
    const Color paint(1, 0.2f, 0.4f, 1);

    for (const Texture* withBase : {static_cast<const Texture*>(&base), static_cast<const Texture*>(nullptr)}) {
        SCOPED_TRACE(withBase ? "over a base picture" : "without one");
        std::unique_ptr<Texture2D> picture = GoalPreview::PaintedPicture(comparison, withBase, paint);
        const int width = withBase ? 8 : 4, height = withBase ? 4 : 2;
        ASSERT_EQ(picture->Width(), width);
        ASSERT_EQ(picture->Height(), height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int cx = x * 4 / width, cy = y * 2 / height;
                const bool marked = alphas[cy * 4 + cx] >= 0.7f;
                const Color expected = marked ? paint : (withBase ? base.GetPixel(x, y) : Color::White());
                const Color got = picture->GetPixel(x, y);
                EXPECT_NEAR(got.r, expected.r, 0.5f / 255) << x << ", " << y;
                EXPECT_NEAR(got.g, expected.g, 0.5f / 255) << x << ", " << y;
                EXPECT_NEAR(got.b, expected.b, 0.5f / 255) << x << ", " << y;
                EXPECT_EQ(got.a, 1.0f);
            }
    }
}

// A level without a model to show gets a message naming it and no miniature: the preview stays hidden, and a
// miniature built before is not kept for the wrong level.
TEST_F(GoalPreviewTest, ALevelWithoutAModelIsNamedAndShowsNoMiniature) {
    LogCapture log;
    SceneObject& object = SceneObject::Create("Goal Preview");
    GoalPreview& preview = object.AddComponent<GoalPreview>();
    SceneObject& modelObject = SceneObject::Create("Model", &object.GetTransform());
    preview.model = Ref<MeshFilter>(modelObject.AddComponent<MeshFilter>());

    std::unique_ptr<Mesh> mesh = Mesh::CreateSphere(1.0f, 8, 4);
    SceneObject& good = SceneObject::Create("Good level");
    Level& goodLevel = good.AddComponent<Level>();
    SceneObject& surface = SceneObject::Create("Surface", &good.GetTransform());
    surface.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*mesh));
    goodLevel.deformableMesh =
        Ref<SurfaceDeformation::DeformableMesh>(surface.AddComponent<SurfaceDeformation::DeformableMesh>());
    ASSERT_TRUE(preview.Build(goodLevel));
    ASSERT_NE(preview.PreviewMesh(), nullptr);

    Level& empty = SceneObject::Create("Empty level").AddComponent<Level>();
    EXPECT_FALSE(preview.Build(empty));
    EXPECT_EQ(preview.PreviewMesh(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Empty level"), 1);
}

} // namespace
