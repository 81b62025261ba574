#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/SceneObject.h"
#include "managers/Level.h"
#include "mesh/MeshFilter.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"
#include "paint/SphereBrush.h"
#include "render/MeshRenderer.h"
#include "support/GameFixture.h"
#include "surface/DeformableMesh.h"
#include "surface/Deformer.h"
#include "surface/DeformerProgressHandler.h"
#include "surface/PaintProgressHandler.h"
#include "surface/Painter.h"
#include "surface/PlayerPainterHandler.h"
#include "surface/PlayerSurfaceDeformer.h"
#include "surface/ReferenceSurface.h"
#include "surface/SurfaceModel.h"

using namespace eng;

namespace {

// A level whose model is made at load (an even sphere and its reference surface), with the measure of `paint`
// or of moved vertices, and the player's painter and deformer parts.
class LevelToolsTest : public eng::testing::GameTest {
protected:
    void MakeLevel(bool paint) {
        SceneObject& root = SceneObject::Create("Level");
        level = &root.AddComponent<Level>();
        SceneObject& model = SceneObject::Create("Model");
        model.AddComponent<MeshFilter>();
        auto& shape = model.AddComponent<SurfaceDeformation::SurfaceModel>();
        shape.size = {2, 2, 2};
        shape.spacing = 0.1f;
        shape.OnCreate();
        auto& surface = model.AddComponent<SurfaceDeformation::ReferenceSurface>();
        surface.OnCreate();
        model.AddComponent<MeshRenderer>();
        level->deformableMesh =
            Ref<SurfaceDeformation::DeformableMesh>(model.AddComponent<SurfaceDeformation::DeformableMesh>());
        level->targetModel = Ref<PaintableModel>(model.AddComponent<PaintableModel>());
        level->targetTexture = Ref<PaintableTexture>(model.AddComponent<PaintableTexture>());
        level->referenceSurface = Ref<SurfaceDeformation::ReferenceSurface>(surface);
        if (paint)
            level->progressHandler = Ref<Kestrum::ProgressHandler>(root.AddComponent<Kestrum::PaintProgressHandler>());
        else
            level->progressHandler =
                Ref<Kestrum::ProgressHandler>(root.AddComponent<SurfaceDeformation::DeformerProgressHandler>());

        SceneObject& player = SceneObject::Create("Player");
        SceneObject& tools = SceneObject::Create("Tools");
        brush = &tools.AddComponent<SphereBrush>();
        brush->radius = 0.4f;
        painter = &tools.AddComponent<Painter>();
        painter->MyDecal = Ref<SphereBrush>(*brush);
        deformer = &tools.AddComponent<SurfaceDeformation::Deformer>();
        deformer->radius = 0.5f;
        painterPart = &player.AddComponent<Kestrum::PlayerPainterHandler>();
        painterPart->painter = Ref<Painter>(*painter);
        deformerPart = &player.AddComponent<Kestrum::PlayerSurfaceDeformer>();
        deformerPart->deformers = {Ref<SurfaceDeformation::Deformer>(*deformer)};
    }

    Level* level = nullptr;
    SphereBrush* brush = nullptr;
    Painter* painter = nullptr;
    SurfaceDeformation::Deformer* deformer = nullptr;
    Kestrum::PlayerPainterHandler* painterPart = nullptr;
    Kestrum::PlayerSurfaceDeformer* deformerPart = nullptr;
};

// Each kind of level gets its own tool only, with all the level's points (those made from its surface too), and
// the level's tool scale applies to the size the player was built with, not to the last level's.
TEST_F(LevelToolsTest, EachKindOfLevelUsesItsOwnToolWithAllItsPoints) {
    for (bool paint : {false, true}) {
        SCOPED_TRACE(paint ? "paint level" : "deformation level");
        MakeLevel(paint);
        EXPECT_TRUE(level->Validate()) << "points made from the surface count";
        const size_t points = level->ReferencePointCount();
        EXPECT_GT(points, static_cast<size_t>(level->deformableMesh->VertCount()));
        for (float scale : {0.5f, 0.5f}) {
            level->toolScale = scale;
            painterPart->Init(*level);
            deformerPart->Init(*level);
        }
        EXPECT_FLOAT_EQ(brush->radius, 0.2f);
        EXPECT_FLOAT_EQ(deformer->radius, 0.25f);
        EXPECT_EQ(painter->HasTarget(), paint);
        EXPECT_EQ(static_cast<bool>(deformer->meshToDeform), !paint);
        EXPECT_EQ(deformer->ReferencePositions().size(), paint ? 0u : points);
        // A step of the deformer on the model's surface moves vertices only on a deformation level.
        deformer->GetTransform().SetPosition({0, 1, 0});
        deformer->OnFixedUpdate();
        EXPECT_EQ(level->deformableMesh->DeformedCount() > 0, !paint);
    }
}

// The painter's nearest point, through its tree, is the plain scan's: the smallest distance, the first of equal
// ones; a listed point that moves is followed.
TEST_F(LevelToolsTest, ThePaintersNearestPointIsThePlainScansAndFollowsAMovedPoint) {
    MakeLevel(true);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> any(-2.0f, 2.0f);
    std::vector<Vector3> more(400);
    for (Vector3& p : more)
        p = Vector3(std::round(any(random)), std::round(any(random)), std::round(any(random))); // many equal
    Transform& listed = SceneObject::Create("P").GetTransform();
    listed.SetPosition({5, 5, 5});
    painter->SetTarget(level->targetModel.Get(), level->targetTexture.Get(), {Ref<Transform>(listed)}, more);
    for (int k = 0; k < 200; ++k) {
        const Vector3 at(any(random), any(random), any(random));
        int expected = -1;
        float best = INFINITY;
        for (size_t i = 0; i < more.size(); ++i)
            if (const float d = (more[i] - at).SqrMagnitude(); d < best) {
                best = d;
                expected = static_cast<int>(i) + 1;
            }
        if ((listed.Position() - at).SqrMagnitude() <= best) expected = 0;
        EXPECT_EQ(painter->Nearest(at), expected);
    }
    listed.SetPosition({0.1f, 0.1f, 0.1f});
    EXPECT_EQ(painter->Nearest({0.1f, 0.1f, 0.15f}), 0);
}

} // namespace
