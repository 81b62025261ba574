#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Log.h"
#include "game/player/PlayerRig.h"
#include "mesh/MeshFilter.h"
#include "physics/Physics.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/RenderTexture.h"
#include "support/GameFixture.h"

using namespace eng;
using eng::testing::PlayerRig;

namespace {

using PlayerSurfaceDetectorTest = eng::testing::GameTest;

// The point on a sphere at a latitude and longitude in degrees, as a unit direction from its centre.
Vector3 Outward(float latitude, float longitude) {
    return Quaternion::Euler(0, longitude, 0) * (Quaternion::Euler(-latitude, 0, 0) * Vector3::Forward());
}

TEST_F(PlayerSurfaceDetectorTest, FindsTheSurfaceBelowOnEveryFaceOfASphereUpsideDownIncluded) {
    const Vector3 center(1, 2, 3);
    const float radius = 2.0f;
    eng::testing::WalkableSphere(center, radius);
    Frames(1); // a new collider joins the physics world at the next step
    PlayerRig rig = PlayerRig::Make();
    rig.player->EnableControls(false); // the mover would turn the player
    Frames(1);                         // physics steps start at the frame after the first one
    for (float latitude : {90.0f, 45.0f, 0.0f, -45.0f, -89.0f, -90.0f}) {
        for (float longitude : {0.0f, 130.0f}) {
            SCOPED_TRACE(Format("latitude {0}, longitude {1}", latitude, longitude));
            const Vector3 outward = Outward(latitude, longitude);
            // Standing on the surface with the player's up along the outward normal, a little above it.
            rig.Root().SetPositionAndRotation(center + outward * (radius + 0.05f),
                                              Quaternion::FromToRotation(Vector3::Up(), outward));
            Frames(1);
            EXPECT_NEAR(Vector3::Distance(rig.detector->Position(), center + outward * radius), 0.0f, 0.01f);
            EXPECT_GT(Vector3::Dot(rig.detector->Normal(), outward), 0.999f);
            EXPECT_LT(Vector3::Distance(rig.detector->Down(), -outward), 1e-5f);
        }
    }
}

TEST_F(PlayerSurfaceDetectorTest, ReachesFromSkinWidthAboveToMaxDistanceBelow) {
    struct Case {
        float height;
        bool found;
    };
    // The ray starts skinWith (0.2) above the player and reaches maxDistance (10) below it; when that meets nothing,
    // once more from four times as high (a surface that rose over the player).
    for (Case c : {Case{-0.1f, true}, Case{-0.3f, true}, Case{-0.7f, true}, Case{-0.9f, false}, Case{9.9f, true},
                   Case{10.1f, false}, Case{0.5f, true}}) {
        SCOPED_TRACE(c.height);
        ResetEngine();
        eng::testing::WalkablePlane(0.0f, 20.0f);
        Frames(1);
        PlayerRig rig = PlayerRig::Make(Vector3(1, c.height, 2));
        Frames(2);
        if (c.found)
            EXPECT_LT(Vector3::Distance(rig.detector->Position(), Vector3(1, 0, 2)), 1e-5f);
        else
            EXPECT_EQ(rig.detector->Position(), Vector3::Zero());
        EXPECT_EQ(rig.detector->Normal(), Vector3::Up());
    }
}

TEST_F(PlayerSurfaceDetectorTest, AMissKeepsTheLastPointAndAnEmptyMaskHitsNothing) {
    eng::testing::WalkablePlane(0.0f, 4.0f);
    eng::testing::WalkableSphere(Vector3(50, 0, 0), 1.0f, 3); // not on the walkable layer
    Frames(1);
    PlayerRig rig = PlayerRig::Make(Vector3(1, 1, 1));
    Frames(2);
    const Vector3 found = rig.detector->Position();
    EXPECT_LT(Vector3::Distance(found, Vector3(1, 0, 1)), 1e-5f);
    rig.Root().SetPosition(Vector3(50, 1.5f, 0)); // off the plane, over the other layer
    Frames(3);
    EXPECT_EQ(rig.detector->Position(), found);
    EXPECT_EQ(rig.detector->TargetPosition(), Vector3::Zero()) << "no joystick held: no probe ahead";
    EXPECT_EQ(rig.detector->TargetNormal(), Vector3::Up());

    PlayerRig blind = PlayerRig::Make(Vector3(0, 1, 0));
    blind.detector->walkableMask = LayerMask::Nothing();
    Frames(2);
    EXPECT_EQ(blind.detector->Position(), Vector3::Zero());
    EXPECT_EQ(blind.detector->Normal(), Vector3::Up());
}

// On a model whose material raises a painted relief, the feet stand on the relief as drawn, straight below the
// player: an offset with a sideways part lifts the point without sliding it along the surface (which would carry
// the player off as it follows the point). A model without a displacing material is stood on as it rests.
TEST_F(PlayerSurfaceDetectorTest, OnAPaintedModelTheFeetStandOnTheShownRelief) {
    auto mesh = Mesh::CreatePlane(4, 4, 8, 8);
    RenderTexture map(8, 8);
    Material material(ShaderKind::Surface);
    material.SetTexture("_DisplacementMap", Ref<Texture>(&map));
    SceneObject& model = SceneObject::Create("Painted");
    model.SetLayer(eng::testing::WalkableLayer);
    model.AddComponent<MeshFilter>().SetSharedMesh(Ref<Mesh>(*mesh));
    model.AddComponent<MeshRenderer>().SetSharedMaterial(Ref<Material>(material));
    model.AddComponent<MeshCollider>();
    Frames(1);
    PlayerRig rig = PlayerRig::Make(Vector3(0.7f, 0.1f, -0.4f));
    rig.player->EnableControls(false);
    struct Case {
        Vector3 offset;
        Vector3 feet;
    };
    for (Case c : {Case{{0, 0, 0}, {0.7f, 0, -0.4f}}, Case{{0.5f, 0.15f, 0}, {0.7f, 0.15f, -0.4f}},
                   Case{{0, -0.1f, 0.3f}, {0.7f, -0.1f, -0.4f}}}) {
        std::fill(map.Pixels(), map.Pixels() + 64, Color(c.offset.x, c.offset.y, c.offset.z, 1));
        map.MarkModified();
        Frames(2);
        EXPECT_LT(Vector3::Distance(rig.detector->Position(), c.feet), 1e-5f) << c.offset.y;
        EXPECT_LT(Vector3::Distance(rig.detector->Normal(), Vector3::Up()), 1e-5f) << c.offset.y;
    }
    material.SetShader(ShaderKind::Lit); // the same map, but nothing draws it displaced
    Frames(2);
    EXPECT_LT(Vector3::Distance(rig.detector->Position(), Vector3(0.7f, 0, -0.4f)), 1e-5f);
}

// Where a deformation folded the surface over (a triangle snapped past its neighbours shows its back to the
// player), the feet stand on the fold, with its side toward the player as the normal, instead of looking through
// it for whatever lies below.
TEST_F(PlayerSurfaceDetectorTest, AFoldedPatchUnderThePlayerIsStoodOn) {
    auto mesh = Mesh::CreatePlane(4, 4, 8, 8);
    std::vector<int> triangles = mesh->Triangles();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3 middle = (mesh->Vertices()[static_cast<size_t>(triangles[t])] +
                                mesh->Vertices()[static_cast<size_t>(triangles[t + 1])] +
                                mesh->Vertices()[static_cast<size_t>(triangles[t + 2])]) /
                               3.0f;
        if (std::abs(middle.x) < 1.0f && std::abs(middle.z) < 1.0f) std::swap(triangles[t + 1], triangles[t + 2]);
    }
    SceneObject& folded = SceneObject::Create("Folded");
    folded.SetLayer(eng::testing::WalkableLayer);
    folded.AddComponent<MeshCollider>().SetTriangles(mesh->Vertices(), triangles);
    eng::testing::WalkablePlane(-1.0f, 8.0f); // what a ray through the fold would meet
    Frames(1);
    PlayerRig rig = PlayerRig::Make(Vector3(0.3f, 0.05f, -0.2f));
    rig.player->EnableControls(false);
    Frames(2);
    EXPECT_LT(Vector3::Distance(rig.detector->Position(), Vector3(0.3f, 0, -0.2f)), 1e-5f);
    EXPECT_LT(Vector3::Distance(rig.detector->Normal(), Vector3::Up()), 1e-5f);
    EXPECT_FALSE(Physics::RaysHitBackFaces()) << "the world's setting is left as it was";
    // Off the fold the surface is met from the front as before.
    rig.Root().SetPosition(Vector3(1.6f, 0.05f, 1.4f));
    Frames(2);
    EXPECT_LT(Vector3::Distance(rig.detector->Position(), Vector3(1.6f, 0, 1.4f)), 1e-5f);
}

} // namespace
