#include "player/PlayerMovement.h"

#include "core/Time.h"
#include "input_ui/Joystick.h"
#include "player/Player.h"
#include "player/PlayerSurfaceDetector.h"

namespace Kestrum {

PlayerSurfaceDetector* PlayerMovement::SurfaceDetector() const {
    Kestrum::Player* player = Player();
    return player ? player->SurfaceDetector() : nullptr;
}

void PlayerMovement::OnUpdate() {
    if (!Enabled()) return;
    Kestrum::Player* player = Player();
    if (!player || !SurfaceDetector()) return;
    const float dt = eng::Time::DeltaTime();
    RotatePlayer(dt);
    if (player->IsInputActive()) {
        RotatePlayerModel(dt);
        MovePlayer(dt);
    }
}

void PlayerMovement::RotatePlayer(float deltaTime) {
    // A zero target forward (the camera looking along the normal) gives the identity look rotation.
    _targetRotation = eng::Quaternion::LookRotation(Player()->TargetForward(), SurfaceDetector()->Normal());
    eng::Transform& root = GetTransform();
    root.SetRotation(eng::Quaternion::RotateTowards(root.Rotation(), _targetRotation, rotationSpeed * deltaTime));
}

void PlayerMovement::RotatePlayerModel(float deltaTime) {
    (void)deltaTime;
    eng::Transform* model = Player()->playerModel.Get();
    if (!model) return;
    const eng::Vector2 input = Player()->InputVector();
    const eng::Vector3 v(input.x, 0.0f, input.y);
    // Measured clockwise from screen-up, -180 to 180 degrees; 0 for a centred joystick.
    const float yaw = eng::Vector3::SignedAngle(eng::Vector3::Forward(), v, eng::Vector3::Up());
    model->SetLocalRotation(eng::Quaternion::Euler(0.0f, yaw, 0.0f));
}

void PlayerMovement::MovePlayer(float deltaTime) {
    // Every frame starts from the surface point below, not from where the root is: the root is put back on the
    // surface afresh, and the offset applies only at the target end.
    const PlayerSurfaceDetector& detector = *SurfaceDetector();
    eng::Transform& root = GetTransform();
    const eng::Vector3 from = detector.Position();
    const eng::Vector3 to = detector.TargetPosition() + root.Rotation() * offset;
    // The input's own length, so a half-pushed joystick moves at half speed.
    const float step = speed * Player()->InputVector().Magnitude() * deltaTime;
    root.SetPosition(eng::Vector3::MoveTowards(from, to, step));
}

void PlayerMovement::Reflect(eng::TypeBuilder<PlayerMovement>& type) {
    type.Field("offset", &PlayerMovement::offset)
        .Field("speed", &PlayerMovement::speed)
        .Field("rotationSpeed", &PlayerMovement::rotationSpeed);
}

} // namespace Kestrum
