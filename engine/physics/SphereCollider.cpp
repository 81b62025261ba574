/*
 * Gives the collider base a Bullet sphere and its offset for the object's world scale; the setters
 * report each change through ShapeChanged.
 */
#include "physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "data/TypeRegistry.h"
#include "physics/BulletConvert.h"

namespace eng {

void SphereCollider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    // Forgets the earlier warning, so another bad radius is reported again.
    ClearWarning();
    ShapeChanged();
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Property<Vector3>("center", &SphereCollider::Center, &SphereCollider::SetCenter);
    type.Property<float>("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
    type.Property<bool>("isTrigger", &SphereCollider::IsTrigger, &SphereCollider::SetTrigger);
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& worldScale) {
    // The negated comparison also refuses NaN, which a plain test for zero or less would let
    // through.
    if (!(_radius > 0.0f) || !std::isfinite(_radius)) {
        WarnOnce(Format("radius {0} is not greater than zero; the collider stays out of the world", _radius));
        return nullptr;
    }
    // The sphere stays round under uneven scale: radius 0.5 at scale (1, −3, 2) becomes 1.5.
    float scale = std::max({std::fabs(worldScale.x), std::fabs(worldScale.y), std::fabs(worldScale.z)});
    float radius = _radius * scale;
    // A zero scale or an overflow gives no shape either, but without a warning.
    if (!(radius > 0.0f) || !std::isfinite(radius)) return nullptr;
    return std::make_unique<btSphereShape>(radius);
}

Vector3 SphereCollider::ShapeOffset(const Vector3& worldScale) const {
    return Vector3::Scale(_center, worldScale);
}

} // namespace eng
