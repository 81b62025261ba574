#include "player/PlayerSurfaceDetector.h"

#include "input_ui/Joystick.h"
#include "math/Quaternion.h"
#include "physics/Physics.h"
#include "player/Player.h"

namespace Kestrum {

void PlayerSurfaceDetector::Init(Level& level) {
    (void)level;
    // What the last level left behind would tilt the player toward a surface that is gone.
    const eng::Transform& t = GetTransform();
    _position = t.Position();
    _normal = t.Up();
    _targetPosition = _position;
    _targetNormal = _normal;
}

void PlayerSurfaceDetector::OnFixedUpdate() {
    const eng::Vector3 down = Down();
    const float length = maxDistance + skinWith;
    eng::RaycastHit hit;

    // A miss is no error: the last points found stay in force and the mover keeps heading for them.
    const eng::Vector3 p = GetTransform().Position();
    if (eng::Physics::Raycast(p - down * skinWith, down, hit, length, walkableMask)) {
        _position = hit.point;
        _normal = hit.normal;
    }

    Kestrum::Player* player = Player();
    const Kestrum::Joystick* joystick = player ? player->Joystick() : nullptr;
    if (!joystick || !joystick->IsInputActive() || forwardMaxRayCount < 1) return;

    // Farthest probe first: at an edge of the model the target falls back toward the player instead of
    // running off the surface.
    for (int k = 1; k < forwardMaxRayCount; ++k) {
        const eng::Vector3 position = GetTransform().Position();
        const eng::Quaternion r = eng::Quaternion::LookRotation(player->CurrentForward(), _normal);
        const eng::Vector2 n = joystick->CurrentInput().Normalized();
        const float kf = static_cast<float>(k);
        const eng::Vector3 o = r * eng::Vector3(n.x * forwardDistance / kf, 0.0f, n.y * forwardDistance / kf);
        if (eng::Physics::Raycast(position + o - down * skinWith, down, hit, length, walkableMask)) {
            _targetPosition = hit.point;
            _targetNormal = hit.normal;
            return;
        }
    }
}

void PlayerSurfaceDetector::Reflect(eng::TypeBuilder<PlayerSurfaceDetector>& type) {
    type.Field("walkableMask", &PlayerSurfaceDetector::walkableMask)
        .Field("skinWith", &PlayerSurfaceDetector::skinWith)
        .Field("maxDistance", &PlayerSurfaceDetector::maxDistance)
        .Field("forwardDistance", &PlayerSurfaceDetector::forwardDistance)
        .Field("forwardMaxRayCount", &PlayerSurfaceDetector::forwardMaxRayCount);
}

} // namespace Kestrum
