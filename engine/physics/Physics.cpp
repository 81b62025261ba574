/*
 * Forwards the static physics queries and global settings to the one PhysicsWorld reached through
 * Get(), and keeps no state of its own. Ray casts, gravity, layer pairs and syncing call the
 * world's methods, two switches are plain fields on it, and the callback-reuse setting goes one
 * level deeper, to its contact tracking.
 */
#include "physics/Physics.h"

#include "physics/PhysicsWorld.h"

namespace eng {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, TriggerQuery triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      TriggerQuery triggers) {
    // The record is filled and dropped, so this runs the same search as the overload that returns
    // the hit.
    RaycastHit hit;
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

Vector3 Physics::Gravity() {
    return PhysicsWorld::Get().Gravity();
}

void Physics::SetGravity(const Vector3& gravity) {
    PhysicsWorld::Get().SetGravity(gravity);
}

bool Physics::AutoSyncTransforms() {
    return PhysicsWorld::Get().autoSyncTransforms;
}

void Physics::SetAutoSyncTransforms(bool enabled) {
    // Only stores the switch; pose changes made while it was off are not pushed by this call.
    PhysicsWorld::Get().autoSyncTransforms = enabled;
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}

bool Physics::RaysHitBackFaces() {
    return PhysicsWorld::Get().raysHitBackFaces;
}

void Physics::SetRaysHitBackFaces(bool enabled) {
    PhysicsWorld::Get().raysHitBackFaces = enabled;
}

bool Physics::ReuseCollisionCallbacks() {
    return PhysicsWorld::Get().Contacts().ReuseRecords();
}

void Physics::SetReuseCollisionCallbacks(bool enabled) {
    PhysicsWorld::Get().Contacts().SetReuseRecords(enabled);
}

bool Physics::LayersCollide(int a, int b) {
    return PhysicsWorld::Get().LayersCollide(a, b);
}

void Physics::SetLayerCollision(int a, int b, bool collide) {
    PhysicsWorld::Get().SetLayerCollision(a, b, collide);
}

} // namespace eng
