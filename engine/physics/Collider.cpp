/*
 * Ties a component's lifetime to its place in the physics world. Enabling adds the collider, and
 * disabling, destroying or freeing it takes it out if it is still registered. Shape changes in
 * between only mark the shape stale and refresh the object; EnsureShape does the rebuilding.
 */
#include "physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"

namespace eng {
namespace {
// Ids count up from 1 and are not reused; ContactTracker orders the two sides of a pair by them.
uint64_t NextColliderId() {
    static uint64_t next = 1;
    return next++;
}
} // namespace

Collider::Collider() : _id(NextColliderId()) {}

Collider::~Collider() {
    // Normally the disable hook has already taken the collider out; this covers a collider freed without it.
    if (_registered)
        if (PhysicsWorld* world = PhysicsWorld::Existing()) world->RemoveCollider(*this, false);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (_registered) PhysicsWorld::Get().Refresh(GetSceneObject());
}

PhysicsBody* Collider::AttachedBody() const {
    return _registered ? _body.Get() : nullptr;
}

bool Collider::IsInWorld() const {
    return _registered && (_inBulletWorld || _isPart);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    if (_registered) PhysicsWorld::Get().RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (_registered) PhysicsWorld::Get().RemoveCollider(*this);
}

Vector3 Collider::ShapeOffset(const Vector3&) const {
    return Vector3::Zero();
}

void Collider::ShapeChanged() {
    _shapeDirty = true;
    if (_registered) PhysicsWorld::Get().Refresh(GetSceneObject());
}

void Collider::ReleaseShape() {
    // The world lets go first, since its Bullet objects still point at the shape freed next.
    if (_registered) PhysicsWorld::Get().TakeOut(GetSceneObject());
    _shape.reset();
    _shapeDirty = true;
}

void Collider::WarnOnce(const std::string& message) {
    if (_warned) return;
    _warned = true;
    Log::Warning(Format("{0} on '{1}': {2}", TypeName(), GetSceneObject().Path(), message));
}

btCollisionShape* Collider::EnsureShape(const Vector3& worldScale) {
    // A null result is kept as well, so an unusable shape is not tried again until it is marked
    // stale or the scale differs. A rebuild frees the old shape, which ends pointers returned
    // earlier.
    if (_shapeDirty || worldScale != _shapeScale) {
        _shape.reset();
        _shape = BuildShape(worldScale);
        _shapeScale = worldScale;
        _shapeDirty = false;
    }
    return _shape.get();
}

} // namespace eng
