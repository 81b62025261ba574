#include <gtest/gtest.h>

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
    rig.Stroke(Vector3(0, 0, 0));
    EXPECT_EQ(rig.brush->LastStroke().texels, 0);
    rig.Stroke(Vector3(0.5f, 5, 0.5f));
    EXPECT_GT(rig.brush->LastStroke().texels, 0);
    EXPECT_NEAR(rig.model->Tree()->RootBounds().center.y, 5.0f, 1e-5f);

    // Another mesh with another triangle count is built afresh.
    auto sphere = Mesh::CreateSphere(1.0f, 16, 8);
    rig.filter->SetSharedMesh(Ref<Mesh>(*sphere));
    EXPECT_EQ(rig.model->Tree()->TriangleCount(), sphere->TriangleCount());
    rig.Stroke(Vector3(0, 1, 0));
    EXPECT_GT(rig.brush->LastStroke().texels, 0);
}

TEST_F(PaintableModelTest, MeshThatCannotBePaintedIsReportedOnce) {
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)});
    mesh->SetTriangles({0, 1, 2});
    LogCapture log;
    PaintRig rig(std::move(mesh), 8, 8);
    rig.Stroke(Vector3(0, 0, 0));
    rig.Stroke(Vector3(0, 0, 0));
    EXPECT_EQ(rig.brush->LastStroke().texels, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no texture coordinates"), 1);
}

} // namespace
