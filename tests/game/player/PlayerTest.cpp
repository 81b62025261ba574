/*
 * Tests how Player ties its parts to a level and to the camera. Init is run on a full rig and on a
 * bare player, and must place the root and start reacting to the level's painting events in both.
 * The tests raise those events by hand on the level's progress handler and watch the hair
 * particles start and stop. The remaining tests switch the controls of the parts and compare the
 * two forward directions taken from the camera.
 */
#include <gtest/gtest.h>

#include "core/Lifecycle.h"
#include "game/player/PlayerRig.h"
#include "managers/Level.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "support/GameFixture.h"
#include "surface/DeformableMesh.h"

using namespace eng;
using eng::testing::PlayerRig;

namespace {

class Measure : public Kestrum::ProgressHandler {};

class PlayerTest : public eng::testing::GameTest {
protected:
    // A level object with everything the player needs of it.
    Level& MakeLevel(Vector3 start, Quaternion startRotation) {
        SceneObject& root = SceneObject::Create("Level");
        Level& level = root.AddComponent<Level>();
        level.progressHandler = Ref<Kestrum::ProgressHandler>(root.AddComponent<Measure>());
        SceneObject& surface = SceneObject::Create("Surface", &root.GetTransform());
        // Sits on the same object as the DeformableMesh, because the Init test finds this renderer
        // through deformableMesh->GetComponent.
        surface.AddComponent<MeshRenderer>();
        level.deformableMesh =
            Ref<SurfaceDeformation::DeformableMesh>(surface.AddComponent<SurfaceDeformation::DeformableMesh>());
        Transform& startPoint = SceneObject::Create("Start", &root.GetTransform()).GetTransform();
        startPoint.SetPositionAndRotation(start, startRotation);
        level.playerStartPoint = Ref<Transform>(startPoint);
        level.referencePoints = {Ref<Transform>(SceneObject::Create("Point", &root.GetTransform()).GetTransform())};
        return level;
    }
    static ParticleSystem& Hair(PlayerRig& rig) {
        ParticleSystem& hair = SceneObject::Create("Hair", &rig.Root()).AddComponent<ParticleSystem>();
        // Stopped by hand, so a later IsPlaying() can only come from PaintStarted.
        hair.Stop();
        rig.player->hairParticle = Ref<ParticleSystem>(hair);
        return hair;
    }
};

TEST_F(PlayerTest, InitPlacesThePlayerSharesTheLevelMaterialAndHandsTheLevelToEveryPart) {
    PlayerRig rig = PlayerRig::Make(Vector3(5, 5, 5));
    ParticleSystem& hair = Hair(rig);
    // The 180 degree roll turns up into (0, -1, 0) and the yaw leaves that alone, so the
    // detector's normals checked below can't pass by keeping a default of world up.
    const Quaternion turned = Quaternion::Euler(0, 90, 180);
    Level& level = MakeLevel(Vector3(1, 2, 3), turned);
    // Set beforehand so that the false expected after Init shows a reset and not the initial
    // state.
    rig.animations->SetIsRunning(true);

    rig.player->Init(level);
    EXPECT_EQ(rig.Root().Position(), Vector3(1, 2, 3));
    EXPECT_LT(Quaternion::Angle(rig.Root().Rotation(), turned), 1e-3f);
    EXPECT_EQ(rig.player->progressHandler.Get(), level.progressHandler.Get());
    EXPECT_FALSE(rig.animations->IsRunning()) << "the running animation was given the level";
    // The detector starts the level at the start point, not on the surface the last level left it on.
    const Vector3 up = turned * Vector3::Up();
    EXPECT_EQ(rig.detector->Position(), Vector3(1, 2, 3));
    EXPECT_EQ(rig.detector->TargetPosition(), Vector3(1, 2, 3));
    EXPECT_LT(Vector3::Distance(rig.detector->Normal(), up), 1e-5f);
    EXPECT_LT(Vector3::Distance(rig.detector->TargetNormal(), up), 1e-5f);
    MeshRenderer* surface = level.deformableMesh->GetComponent<MeshRenderer>();
    // Asked before GetMaterial is called, so the renderer's own material has to come from Init and
    // not from the comparison below.
    ASSERT_TRUE(surface->HasOwnMaterial());
    EXPECT_EQ(hair.material.Get(), &surface->GetMaterial()) << "one material object for particles and mesh";

    level.progressHandler->PaintStarted();
    EXPECT_TRUE(hair.IsPlaying());
    level.progressHandler->PaintStarted(); // repeats are harmless
    EXPECT_TRUE(hair.IsPlaying());
    level.progressHandler->PaintEnded();
    EXPECT_FALSE(hair.IsPlaying());

    // The handler outlives the particle system here, so both events still reach a player whose
    // hairParticle refers to a destroyed object.
    DestroyImmediate(hair.GetSceneObject());
    level.progressHandler->PaintStarted(); // a particle system that has gone is passed over
    level.progressHandler->PaintEnded();
}

TEST_F(PlayerTest, InitOnAPlayerWithoutPartsStillPlacesItAndListensToPainting) {
    SceneObject& object = SceneObject::Create("Bare");
    Kestrum::Player& player = object.AddComponent<Kestrum::Player>();
    ParticleSystem& hair = SceneObject::Create("Hair", &object.GetTransform()).AddComponent<ParticleSystem>();
    hair.Stop();
    player.hairParticle = Ref<ParticleSystem>(hair);
    Level& level = MakeLevel(Vector3(0, 4, 0), Quaternion::Identity());
    player.Init(level);
    EXPECT_EQ(object.GetTransform().Position(), Vector3(0, 4, 0));
    EXPECT_EQ(player.SurfaceDetector(), nullptr);
    EXPECT_EQ(player.Movement(), nullptr);
    level.progressHandler->PaintStarted();
    EXPECT_TRUE(hair.IsPlaying());
    // Nothing is expected afterwards: the call only has to return on a player that has no parts to
    // switch.
    player.EnableControls(true);
}

TEST_F(PlayerTest, ControlsSwitchEveryPartAndStartOn) {
    PlayerRig rig = PlayerRig::Make();
    EXPECT_EQ(rig.player->SurfaceDetector(), rig.detector);
    EXPECT_EQ(rig.player->Movement(), rig.movement);
    EXPECT_EQ(rig.player->Animations(), rig.animations);
    for (Kestrum::PlayerBehaviour* part : rig.player->GetSceneObject().GetComponents<Kestrum::PlayerBehaviour>()) {
        EXPECT_EQ(part->Player(), rig.player);
        EXPECT_TRUE(part->Enabled());
    }
    rig.player->EnableControls(false);
    for (Kestrum::PlayerBehaviour* part : rig.player->GetSceneObject().GetComponents<Kestrum::PlayerBehaviour>()) {
        EXPECT_FALSE(part->Enabled());
        // The qualified call reads the engine's own flag, which is separate from the controls flag
        // that EnableControls changes.
        EXPECT_TRUE(part->eng::Behaviour::Enabled()) << "the component itself stays on";
    }
    rig.player->EnableControls(true);
    for (Kestrum::PlayerBehaviour* part : rig.player->GetSceneObject().GetComponents<Kestrum::PlayerBehaviour>())
        EXPECT_TRUE(part->Enabled());
}

TEST_F(PlayerTest, ForwardDirectionsFollowTheCameraLaidOntoTheSurface) {
    eng::testing::WalkablePlane(0.0f, 10.0f);
    Camera& camera = eng::testing::SceneCamera(Vector3(0, 5, -5), Vector3(0, -1, 1));
    Frames(1);
    PlayerRig rig = PlayerRig::Make(Vector3(0, 0.1f, 0), Quaternion::Euler(0, 0, 90)); // lying on its side
    // With controls on, the movement part would turn the root toward the surface normal and
    // CurrentForward would change with it.
    rig.player->EnableControls(false);
    Frames(2);
    EXPECT_EQ(rig.player->Camera(), &camera);
    // The camera's forward is (0, -0.707, 0.707). Laid onto a surface facing world up it loses its
    // y, and the remaining (0, 0, 0.707) is scaled back to length 1, giving +z.
    EXPECT_LT(Vector3::Distance(rig.player->TargetForward(), Vector3::Forward()), 1e-5f);
    // Laid onto the plane of the player's own up (world -x), screen-up keeps its y and z.
    const float h = 0.70710678f;
    EXPECT_LT(Vector3::Distance(rig.player->CurrentForward(), Vector3(0, -h, h)), 1e-5f);
}

} // namespace
