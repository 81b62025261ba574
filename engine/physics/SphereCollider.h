#pragma once

#include "math/Vector3.h"
#include "physics/Collider.h"

namespace eng {

template <class T>
class TypeBuilder;

/// A sphere-shaped collider: a centre in the object's local space and a radius, scaled by the largest component
/// of the object's scale.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;

    /// Centre of the sphere in the object's local space.
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    /// Radius before scaling; must be greater than zero.
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    /// Registers the editor fields "center", "radius" and "isTrigger".
    static void Reflect(TypeBuilder<SphereCollider>& type);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& worldScale) override;
    Vector3 ShapeOffset(const Vector3& worldScale) const override;

private:
    Vector3 _center = Vector3::Zero();
    float _radius = 0.5f;
};

} // namespace eng
