/*
 * Checks that painting keeps up with a mesh that changes after the model was set up: vertices
 * moved as a whole or in a range, and another mesh put in its place. The tests alter the mesh
 * through the rig, stroke, and read the outcome from LastStroke, the model's Tree and the painted
 * texels. A stroke has to come after the change it is meant to see. The fixture installs the
 * render and paint modules before a rig is built.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/Log.h"
#include "engine/paint/PaintRig.h"
#include "support/EngineFixture.h"

using namespace eng;
using eng::testing::PaintRig;

namespace {

class PaintableModelTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallRenderModule();
        InstallPaintModule();
    }
};

TEST_F(PaintableModelTest, FollowsMovedVerticesAndAnotherMesh) {
    PaintRig rig(Mesh::CreatePlane(2, 2, 4, 4), 32, 32);
    rig.brush->radius = 0.3f;
    rig.Stroke(Vector3(0, 0, 0));
    EXPECT_GT(rig.brush->LastStroke().texels, 0);

    // Lift the whole plane by 5: strokes follow it, as the mesh's version changed.
    std::vector<Vector3> lifted = rig.mesh->Vertices();
    for (Vector3& v : lifted)
        v.y += 5.0f;
    rig.mesh->SetVertices(lifted);
    // The plane is now 5 units above this point, far beyond the 0.3 radius.
    rig.Stroke(Vector3(0, 0, 0));
    EXPECT_EQ(rig.brush->LastStroke().texels, 0);
    rig.Stroke(Vector3(0.5f, 5, 0.5f));
    EXPECT_GT(rig.brush->LastStroke().texels, 0);
    EXPECT_NEAR(rig.model->Tree()->RootBounds().center.y, 5.0f, 1e-5f);

    // Another mesh with another triangle count is built afresh.
    auto sphere = Mesh::CreateSphere(1.0f, 16, 8);
    // The tree is asked for before the next stroke, so the swap has to show without painting
    // first.
    rig.filter->SetSharedMesh(Ref<Mesh>(*sphere));
    EXPECT_EQ(rig.model->Tree()->TriangleCount(), sphere->TriangleCount());
    rig.Stroke(Vector3(0, 1, 0));
    EXPECT_GT(rig.brush->LastStroke().texels, 0);
}

TEST_F(PaintableModelTest, StrokesAfterARangeOfVerticesMovedEqualThoseAfterAWholeChange) {
    // Both rigs go through the same deformation and strokes: one is given the moved range (and refits around
    // it), the other every position (and refits everything).
    PaintRig ranged(Mesh::CreatePlane(2, 2, 16, 16), 64, 64);
    PaintRig whole(Mesh::CreatePlane(2, 2, 16, 16), 64, 64);
    std::vector<Vector3> vertices = ranged.mesh->Vertices();
    for (int round = 0; round < 3; ++round) {
        // The rounds move vertices 40 to 69, 100 to 129 and 160 to 189. These ranges do not
        // overlap, so the lifts of 0.15, 0.3 and 0.45 do not add up.
        const int first = 40 + 60 * round, count = 30;
        std::vector<Vector3> part(vertices.begin() + first, vertices.begin() + first + count);
        for (Vector3& v : part)
            v.y += 0.15f * static_cast<float>(round + 1);
        // Writing the moved part back gives both meshes the same positions and keeps the lifts of
        // earlier rounds.
        std::copy(part.begin(), part.end(), vertices.begin() + first);
        ASSERT_TRUE(ranged.mesh->SetVertexRange(first, part));
        ASSERT_TRUE(whole.mesh->SetVertices(vertices));
        const Vector3 at(-0.4f + 0.35f * static_cast<float>(round), 0.1f, -0.5f + 0.3f * static_cast<float>(round));
        ranged.Stroke(at);
        whole.Stroke(at);
        EXPECT_EQ(ranged.brush->LastStroke().texels, whole.brush->LastStroke().texels) << round;
    }
    EXPECT_EQ(ranged.model->Tree()->RootBounds().center, whole.model->Tree()->RootBounds().center);
    int painted = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(ranged.Texel(x, y), whole.Texel(x, y)) << x << ", " << y;
            painted += ranged.Painted(x, y);
        }
    EXPECT_GT(painted, 0);
}

TEST_F(PaintableModelTest, MeshThatCannotBePaintedIsReportedOnce) {
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)});
    mesh->SetTriangles({0, 1, 2});
    // Capturing starts before the rig is built, so a warning given during set-up counts too.
    LogCapture log;
    PaintRig rig(std::move(mesh), 8, 8);
    rig.Stroke(Vector3(0, 0, 0));
    rig.Stroke(Vector3(0, 0, 0));
    EXPECT_EQ(rig.brush->LastStroke().texels, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no texture coordinates"), 1);
}

} // namespace
