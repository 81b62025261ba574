#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "math/LayerMask.h"
#include "math/Vector3.h"
#include "physics/ContactTracker.h"
#include "physics/Physics.h"
#include "physics/RaycastHit.h"

namespace eng {

class Collider;
class PhysicsBody;
class SceneObject;
class Transform;

/// The Bullet world behind the physics module: which colliders and bodies are in it, how their poses reach it,
/// the fixed step, ray casts and the global settings. Internal to the physics module; game code uses Physics
/// and the components.
class PhysicsWorld {
public:
    /// What a Bullet object's user index says it is.
    enum ObjectKind : int { KindNone = 0, KindCollider = 1, KindBody = 2 };

    /// The world, made on first use.
    static PhysicsWorld& Get();
    /// The world if one exists, else null.
    static PhysicsWorld* Existing();
    /// Drops the world and its settings (engine reset).
    static void Reset();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// A collider or body joining or leaving the world (their enable and disable hooks call these).
    void AddCollider(Collider& collider);
    /// With `sendExits` false the collider's pairs end without callbacks (a collider freed without its hooks).
    void RemoveCollider(Collider& collider, bool sendExits = true);
    void AddBody(PhysicsBody& body);
    /// With `refresh` false the object's colliders are not placed anew (a body freed without its hooks).
    void RemoveBody(PhysicsBody& body, bool refresh = true);
    /// Places every collider and the body of `object` anew (shapes, parts, filters, poses).
    void Refresh(SceneObject& object);
    /// Takes every Bullet object of `object` out of the Bullet world (Refresh puts them back).
    void TakeOut(SceneObject& object);

    /// Pushes pose, scale and layer changes of scene objects into the world.
    void SyncTransforms();
    /// One fixed step: sync, physics moves, Bullet's step, poses written back.
    void Simulate(float step);
    /// Trigger and collision callbacks of the last step.
    void DispatchCallbacks();
    /// The closest hit of a ray; see Physics::Raycast.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                 TriggerQuery triggers);

    /// The collider a Bullet object stands for; for a body, the part with the given child index.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    /// The body a Bullet object belongs to, or null.
    PhysicsBody* BodyOf(const btCollisionObject* object) const;

    /// World gravity; setting it updates every body.
    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& gravity);
    /// Whether queries sync transforms first.
    bool autoSyncTransforms = true;
    /// Whether ray casts meet mesh triangles from behind too.
    bool raysHitBackFaces = false;
    /// The enter and exit bookkeeping (and its record-reuse option).
    ContactTracker& Contacts() { return _contacts; }
    /// The layer collision matrix; a change places every shape anew so Bullet re-filters its pairs.
    bool LayersCollide(int a, int b) const;
    void SetLayerCollision(int a, int b, bool collide);

private:
    /// Decides which pairs of Bullet objects are tested at all: layers, never two shapes that move together (one
    /// object, or a body and the colliders on its children), and never two shapes of which neither can move.
    struct PairFilter : btOverlapFilterCallback {
        const PhysicsWorld* world = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    };
    struct Traits {
        SceneObject* object = nullptr; // the object of the body the shape moves with, else its own
        bool trigger = false;
        bool moving = false;
        bool dynamic = false;
    };
    Traits TraitsOf(const btCollisionObject* object) const;

    PhysicsBody* BodyOn(SceneObject& object) const;
    std::vector<Collider*> CollidersOn(SceneObject& object) const;
    void AddStandalone(Collider& collider, const btTransform& pose, const Vector3& scale, int layer);
    void AddBodyToWorld(PhysicsBody& body, const std::vector<Collider*>& parts, const btTransform& pose,
                        const Vector3& scale, int layer, uint64_t poseVersion);
    void PlaceStandalone(Collider& collider, const Transform& transform);
    void PlaceBody(PhysicsBody& body, const Transform& transform);
    void WakeBodiesIn(const btVector3& aabbMin, const btVector3& aabbMax, const Transform& mover);
    void ApplyMoves();
    void WriteBack();
    void RefreshAll();
    int GroupOf(int layer) const { return static_cast<int>(1u << (layer & 31)); }
    int MaskOf(int layer) const { return static_cast<int>(_layerRows[layer & 31]); }

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    PairFilter _filter; // outlives the Bullet world that calls it
    btDiscreteDynamicsWorld _world;
    ContactTracker _contacts;
    std::vector<Collider*> _colliders;
    std::vector<PhysicsBody*> _bodies;
    uint32_t _layerRows[32];
    Vector3 _gravity = Vector3(0.0f, -9.81f, 0.0f);
};

} // namespace eng
