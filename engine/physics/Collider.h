#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Behaviour.h"
#include "core/Object.h"
#include "math/Vector3.h"

class btCollisionObject;
class btCollisionShape;

namespace eng {

class PhysicsBody;
class PhysicsWorld;

/// Base of the shapes that take part in physics: box, sphere and mesh colliders. A collider is in the physics
/// world while it is enabled and its object is active; it leaves the world when disabled, deactivated or
/// destroyed. With a body (Rigidbody, Rigidbody2D) on the same object, solid box and sphere colliders become parts
/// of that body; otherwise, and for triggers and mesh colliders, a collider is a shape of its own that follows its
/// object's transform (a collider without a body is static: moving it by transform places it anew). Colliders on
/// child objects of a body's object are not parts of the body: they follow their own transforms, which the body
/// carries along after each step, and never touch that body.
class Collider : public Behaviour {
public:
    ~Collider() override;

    /// Whether this collider only reports overlaps (trigger callbacks) instead of being solid.
    bool IsTrigger() const { return _isTrigger; }
    /// Makes the collider a trigger or a solid shape.
    void SetTrigger(bool trigger);

    /// The body this collider moves with (one on the same object that is in the world), or null.
    PhysicsBody* AttachedBody() const;

    /// Whether the collider is in the physics world with a usable shape (so ray casts can meet it).
    bool IsInWorld() const;

    /// Joins the physics world.
    void OnEnable() override;
    /// Leaves the physics world; pairs it was in end now, with their exit callbacks.
    void OnDisable() override;
    /// Leaves the physics world if it has not already.
    void OnDestroy() override;

protected:
    Collider();

    /// Builds the Bullet shape for the object's world scale, or returns null (having warned once when the scene
    /// data is at fault) when the collider has no usable shape.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& worldScale) = 0;
    /// Offset of the shape's centre from the object's origin, in the object's unscaled local axes.
    virtual Vector3 ShapeOffset(const Vector3& worldScale) const;
    /// Whether the collider may become part of a body (mesh colliders stay static shapes of their own).
    virtual bool CanJoinBody() const { return true; }
    /// Runs before each pose sync, so a collider can pick up a change of its source data (a replaced mesh).
    virtual void BeforeSync() {}
    /// Subclasses call this when a value that shapes the collider has changed.
    void ShapeChanged();
    /// Takes the collider's Bullet objects out of the world and drops its shape, so that the data the shape was
    /// built on may be replaced; ShapeChanged afterwards puts it back.
    void ReleaseShape();
    /// Warns once, naming the object, about bad scene data; cleared again by ClearWarning.
    void WarnOnce(const std::string& message);
    void ClearWarning() { _warned = false; }

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    btCollisionShape* EnsureShape(const Vector3& worldScale);

    bool _isTrigger = false;
    bool _warned = false;
    // Physics world state, kept by PhysicsWorld.
    uint64_t _id;
    bool _registered = false;
    bool _inBulletWorld = false;
    bool _shapeDirty = true;
    bool _isPart = false;
    int _partIndex = -1;
    int _appliedLayer = -1;
    uint64_t _syncedPose = 0;
    Vector3 _shapeScale;
    Ref<PhysicsBody> _body;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;
};

} // namespace eng
