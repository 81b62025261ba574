/*
 * Ties the player's parts to the level being played. OnCreate collects the parts and OnStart takes
 * the joystick and camera; Init then passes a level on, and EnableControls passes on the controls
 * switch. Both walk the list that OnCreate fills, so before it they reach no part. The input and
 * direction methods test their references at each call and fall back to a neutral value.
 */
#include "player/Player.h"

#include "camera/CamController.h"
#include "core/SceneObject.h"
#include "input_ui/Joystick.h"
#include "managers/Level.h"
#include "player/PlayerAnimations.h"
#include "player/PlayerBehaviour.h"
#include "player/PlayerMovement.h"
#include "player/PlayerSurfaceDetector.h"
#include "render/MeshRenderer.h"
#include "surface/PlayerPainterHandler.h"
#include "surface/PlayerSurfaceDeformer.h"

namespace Kestrum {

void Player::OnCreate() {
    VantoBehaviour::OnCreate();
    _movement = eng::Ref<PlayerMovement>(GetComponent<PlayerMovement>());
    _surfaceDetector = eng::Ref<PlayerSurfaceDetector>(GetComponent<PlayerSurfaceDetector>());
    _painterHandler = eng::Ref<PlayerPainterHandler>(GetComponent<PlayerPainterHandler>());
    _surfaceDeformer = eng::Ref<PlayerSurfaceDeformer>(GetComponent<PlayerSurfaceDeformer>());
    _animations = eng::Ref<PlayerAnimations>(GetComponent<PlayerAnimations>());
    _allPlayerBehaviours.clear();
    // Found by base class: a new part deriving from PlayerBehaviour gets Init and EnableControls
    // through this list without a typed reference of its own.
    for (PlayerBehaviour* part : GetSceneObject().GetComponents<PlayerBehaviour>())
        _allPlayerBehaviours.emplace_back(part);
}

void Player::OnStart() {
    _joystick = eng::Ref<Kestrum::Joystick>(Joystick::I());
    _camera = eng::Ref<eng::Camera>(_CameraSystem::CamController::MainCamera());
}

void Player::SetJoystick(Kestrum::Joystick* joystick) {
    _joystick = eng::Ref<Kestrum::Joystick>(joystick);
}

eng::Vector2 Player::InputVector() const {
    const Kestrum::Joystick* joystick = _joystick.Get();
    return joystick ? joystick->CurrentInput() : eng::Vector2();
}

bool Player::IsInputActive() const {
    const Kestrum::Joystick* joystick = _joystick.Get();
    return joystick && joystick->IsInputActive();
}

eng::Vector3 Player::ForwardOnPlane(const eng::Vector3& normal) const {
    const eng::Camera* camera = _camera.Get();
    eng::Vector3 forward = camera ? camera->GetTransform().Forward() : eng::Vector3::Forward();
    // With normal (0, 1, 0) and camera forward (0, -0.6, 0.8), the projection leaves (0, 0, 0.8),
    // which normalises to (0, 0, 1).
    return eng::Vector3::ProjectOnPlane(forward, normal).Normalized();
}

eng::Vector3 Player::TargetForward() const {
    const PlayerSurfaceDetector* detector = _surfaceDetector.Get();
    // Without a detector the root's own up stands in, which makes the result equal to
    // CurrentForward.
    return ForwardOnPlane(detector ? detector->Normal() : GetTransform().Up());
}

eng::Vector3 Player::CurrentForward() const {
    return ForwardOnPlane(GetTransform().Up());
}

void Player::Init(Level& lvl) {
    // Placement comes before the parts' Init because PlayerAnimations::Init records the position
    // as its previous one; in the other order the jump to the start point could count as distance
    // run. A level without a start point leaves the player where it is.
    if (eng::Transform* start = lvl.playerStartPoint.Get()) {
        GetTransform().SetPosition(start->Position());
        GetTransform().SetRotation(start->Rotation());
    }
    // Assigned even when null, so a level without a handler does not leave the former one in
    // place.
    progressHandler = lvl.progressHandler;
    if (ProgressHandler* handler = progressHandler.Get()) {
        // Never unsubscribed: the handler goes away with its level object.
        handler->OnPaintStarted.Subscribe(this, &Player::PlayHairParticle);
        handler->OnPaintEnded.Subscribe(this, &Player::StopHairParticle);
    }
    // The particles and the level mesh share the renderer's own material instance, so a change to one shows
    // on both.
    if (eng::ParticleSystem* particle = hairParticle.Get())
        if (SurfaceDeformation::DeformableMesh* mesh = lvl.deformableMesh.Get())
            if (auto* renderer = mesh->GetComponent<eng::MeshRenderer>())
                particle->material = eng::Ref<eng::Material>(renderer->GetMaterial());
    // Last, so each part finds the player already placed and progressHandler already set.
    for (const auto& part : _allPlayerBehaviours)
        if (PlayerBehaviour* p = part.Get()) p->Init(lvl);
}

void Player::EnableControls(bool enable) {
    for (const auto& part : _allPlayerBehaviours)
        if (PlayerBehaviour* p = part.Get()) p->EnableControls(enable);
}

void Player::PlayHairParticle() {
    if (eng::ParticleSystem* particle = hairParticle.Get()) particle->Play();
}

void Player::StopHairParticle() {
    if (eng::ParticleSystem* particle = hairParticle.Get()) particle->Stop();
}

void Player::Reflect(eng::TypeBuilder<Player>& type) {
    type.Field("playerModel", &Player::playerModel)
        .Field("hairParticle", &Player::hairParticle)
        .Field("progressHandler", &Player::progressHandler);
}

} // namespace Kestrum
