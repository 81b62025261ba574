/*
 * Turns a centre and a size into a Bullet box for the collider base class, and into a world-space
 * bounding box for callers. The setters store their value and call ShapeChanged, after which the
 * base class asks BuildShape for a fresh shape. Scale goes into the half extents and the offset
 * here, because the Bullet pose carries only position and rotation.
 */
#include "physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "data/TypeRegistry.h"
#include "physics/BulletConvert.h"

namespace eng {

void BoxCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    // A new size may be bad in its own right, so BuildShape may warn again.
    ClearWarning();
    ShapeChanged();
}

Bounds BoxCollider::WorldBounds() const {
    const Matrix4x4& toWorld = GetTransform().LocalToWorldMatrix();
    Vector3 half = _size * 0.5f;
    Vector3 min, max;
    // Bits 0, 1 and 2 of the counter pick the side on x, y and z: corner 5 is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 local(_center.x + ((corner & 1) ? half.x : -half.x), _center.y + ((corner & 2) ? half.y : -half.y),
                      _center.z + ((corner & 4) ? half.z : -half.z));
        Vector3 world = toWorld.MultiplyPoint3x4(local);
        min = corner == 0 ? world : Vector3::Min(min, world);
        max = corner == 0 ? world : Vector3::Max(max, world);
    }
    return Bounds::FromMinMax(min, max);
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    type.Property<Vector3>("center", &BoxCollider::Center, &BoxCollider::SetCenter);
    type.Property<Vector3>("size", &BoxCollider::Size, &BoxCollider::SetSize);
    type.Property<bool>("isTrigger", &BoxCollider::IsTrigger, &BoxCollider::SetTrigger);
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& worldScale) {
    // Written as a negated "greater than" so that NaN is refused too.
    if (!(_size.x > 0.0f && _size.y > 0.0f && _size.z > 0.0f) || !bullet::IsFinite(_size)) {
        WarnOnce(Format("size {0} is not greater than zero on every axis; the collider stays out of the world", _size));
        return nullptr;
    }
    // A mirroring scale still gives positive extents: size 2 at scale -3 has half extent 3.
    Vector3 half(std::fabs(_size.x * worldScale.x), std::fabs(_size.y * worldScale.y),
                 std::fabs(_size.z * worldScale.z));
    half *= 0.5f;
    // A zero scale (an object shrunk away) leaves nothing to touch; that is not a data fault.
    if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f) || !bullet::IsFinite(half)) return nullptr;
    return std::make_unique<btBoxShape>(bullet::ToBt(half));
}

Vector3 BoxCollider::ShapeOffset(const Vector3& worldScale) const {
    return Vector3::Scale(_center, worldScale);
}

} // namespace eng
