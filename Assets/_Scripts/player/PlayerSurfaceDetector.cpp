#include "player/PlayerSurfaceDetector.h"

#include <algorithm>

#include "input_ui/Joystick.h"
#include "math/Quaternion.h"
#include "mesh/MeshFilter.h"
#include "physics/MeshCollider.h"
#include "physics/Physics.h"
#include "player/Player.h"
#include "render/MeshRenderer.h"
#include "render/SurfaceShading.h"

namespace Kestrum {

namespace {
// The collider holds the model's resting shape, but the surface shader may raise a painted relief over it: the
// point and normal taken are those of the shown surface along the same ray, so the character stands on what is
// drawn. A hit on anything else (or a model whose material displaces nothing) is taken as it is. Gives how far
// beyond the resting surface, along the ray, the shown one lies.
float OnShownSurface(const eng::RaycastHit& hit, eng::Vector3 origin, eng::Vector3 direction, eng::Vector3& point,
                     eng::Vector3& normal) {
    point = hit.point;
    normal = hit.normal;
    const auto* collider = dynamic_cast<const eng::MeshCollider*>(hit.collider.Get());
    if (!collider || hit.triangleIndex < 0) return 0.0f;
    const auto* renderer = collider->GetComponent<eng::MeshRenderer>();
    const auto* filter = collider->GetComponent<eng::MeshFilter>();
    const eng::Material* material = renderer ? renderer->GetMaterialIfAny() : nullptr;
    const eng::Mesh* shown = filter ? filter->GetMeshIfAny() : nullptr;
    // Only while the collider holds the drawn mesh as it is now are its triangle numbers the drawn triangles.
    if (!material || !shown || !collider->HoldsCurrent(*shown) || !eng::SurfaceShading::Displaces(*material))
        return 0.0f;
    eng::Vector3 p, n;
    if (!eng::SurfaceShading::MeetDisplaced(*shown, *material, renderer->GetTransform().LocalToWorldMatrix(),
                                            hit.triangleIndex, origin, direction, p, n))
        return 0.0f;
    point = p;
    normal = n;
    return eng::Vector3::Dot(p - hit.point, direction);
}

// Meets the walkable surface along `down` through `point` (the player, or a point ahead of it), starting `skin`
// above it; gives the ray's origin. A deforming model's surface is not the clean shell it started as: where
// vertices were snapped past each other a triangle is folded over and shows its back to a ray from outside, and
// a wall raised since the last step may stand over the point. So the short stretch round the point is looked at
// from both sides first (a fold counts as ground, with its side toward the player); then the whole length from
// the front as usual; then, once, from four times as high, in case the surface has risen over the point.
bool CastDown(eng::Vector3 point, eng::Vector3 down, float skin, float length, eng::LayerMask mask,
              eng::RaycastHit& hit, eng::Vector3& origin) {
    origin = point - down * skin;
    const bool backFaces = eng::Physics::RaysHitBackFaces();
    eng::Physics::SetRaysHitBackFaces(true);
    const bool nearHit = eng::Physics::Raycast(origin, down, hit, 2.0f * skin, mask);
    eng::Physics::SetRaysHitBackFaces(backFaces);
    if (nearHit || eng::Physics::Raycast(origin, down, hit, length, mask)) return true;
    origin = point - down * (4.0f * skin);
    return eng::Physics::Raycast(origin, down, hit, length + 3.0f * skin, mask);
}
} // namespace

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
    // Standing in a relief pressed into the model puts the player below the resting surface the collider holds:
    // the rays start that much higher, so the skin above the player is still measured from what it stands on.
    const float skin = skinWith + std::max(_sunk, 0.0f);
    const float length = maxDistance + skin;
    eng::RaycastHit hit;

    // A miss is no error: the last points found stay in force and the mover keeps heading for them.
    const eng::Vector3 p = GetTransform().Position();
    eng::Vector3 origin;
    if (CastDown(p, down, skin, length, walkableMask, hit, origin))
        _sunk = OnShownSurface(hit, origin, down, _position, _normal);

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
        eng::Vector3 origin;
        if (CastDown(position + o, down, skin, length, walkableMask, hit, origin)) {
            OnShownSurface(hit, origin, down, _targetPosition, _targetNormal);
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
