#pragma once

#include "math/Bounds.h"
#include "math/Vector3.h"
#include "physics/Collider.h"

namespace eng {

template <class T>
class TypeBuilder;

/// A box-shaped collider: a centre and a size in the object's local space, scaled by the object's scale.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;

    /// Centre of the box in the object's local space.
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    /// Full size of the box along the object's local axes; every component must be greater than zero.
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 size);

    /// The world-space axis-aligned box that holds the collider (its corners taken through the object's
    /// transform).
    Bounds WorldBounds() const;

    /// Registers the editor fields "center", "size" and "isTrigger".
    static void Reflect(TypeBuilder<BoxCollider>& type);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& worldScale) override;
    Vector3 ShapeOffset(const Vector3& worldScale) const override;

private:
    Vector3 _center = Vector3::Zero();
    Vector3 _size = Vector3::One();
};

} // namespace eng
