#include "physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <unordered_set>

#include "core/SceneObject.h"
#include "physics/BulletConvert.h"
#include "physics/Collider.h"
#include "physics/MeshCollider.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsModule.h"

namespace eng {

using bullet::FromBt;
using bullet::ToBt;

namespace {

std::unique_ptr<PhysicsWorld>& Instance() {
    static std::unique_ptr<PhysicsWorld> world;
    return world;
}

// An infinite ray is cast this far: far enough for any level, short enough for Bullet's float arithmetic.
constexpr float LongestRay = 1e6f;

/// Where a ray met one shape, in the ray's terms (double precision, so that the float result is exact).
struct ShapeHit {
    double distance = 0.0;
    btVector3 point;
    btVector3 normal;
    int part = -1; // the child of a body's compound shape, or the triangle of a mesh (Bullet's numbering)
    bool fromBullet = false;
};

/// A ray in double precision: origin, unit direction, length.
struct ExactRay {
    double origin[3];
    double direction[3];
    double length;
};

/// The slab test: where the ray enters the box of half sizes `half` placed at `pose`. A ray that starts inside
/// or on the box does not enter it. The entering coordinate is set to the face itself, so the point lies on the
/// face however the ray's float arithmetic rounds.
bool RayBox(const ExactRay& ray, const btTransform& pose, const btVector3& half, ShapeHit& out) {
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3& at = pose.getOrigin();
    double o[3], d[3], h[3];
    for (int i = 0; i < 3; ++i) {
        o[i] = 0.0;
        d[i] = 0.0;
        h[i] = half[i];
        for (int j = 0; j < 3; ++j) {
            o[i] += static_cast<double>(basis[j][i]) * (ray.origin[j] - static_cast<double>(at[j]));
            d[i] += static_cast<double>(basis[j][i]) * ray.direction[j];
        }
    }
    double enter = -std::numeric_limits<double>::infinity();
    double leave = std::numeric_limits<double>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        const double near = ((d[i] > 0.0 ? -h[i] : h[i]) - o[i]) / d[i];
        const double far = ((d[i] > 0.0 ? h[i] : -h[i]) - o[i]) / d[i];
        if (near > enter) {
            enter = near;
            axis = i;
        }
        leave = std::min(leave, far);
    }
    if (axis < 0 || enter > leave || !(enter > 0.0) || enter > ray.length) return false;
    double local[3], normal[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i)
        local[i] = std::clamp(o[i] + enter * d[i], -h[i], h[i]);
    local[axis] = d[axis] > 0.0 ? -h[axis] : h[axis];
    normal[axis] = d[axis] > 0.0 ? -1.0 : 1.0;
    double world[3];
    for (int i = 0; i < 3; ++i)
        world[i] =
            static_cast<double>(at[i]) + basis[i][0] * local[0] + basis[i][1] * local[1] + basis[i][2] * local[2];
    out.distance = enter;
    out.point =
        btVector3(static_cast<btScalar>(world[0]), static_cast<btScalar>(world[1]), static_cast<btScalar>(world[2]));
    out.normal = (basis * btVector3(static_cast<btScalar>(normal[0]), static_cast<btScalar>(normal[1]),
                                    static_cast<btScalar>(normal[2])))
                     .normalized();
    return true;
}

/// The quadratic: where the ray enters the sphere of `radius` around `centre`. A ray that starts inside or on
/// the sphere does not enter it.
bool RaySphere(const ExactRay& ray, const btVector3& centre, double radius, ShapeHit& out) {
    double m[3];
    double b = 0.0, mm = 0.0;
    for (int i = 0; i < 3; ++i) {
        m[i] = ray.origin[i] - static_cast<double>(centre[i]);
        b += m[i] * ray.direction[i];
        mm += m[i] * m[i];
    }
    const double c = mm - radius * radius;
    if (!(c > 0.0) || b >= 0.0) return false;
    const double discriminant = b * b - c;
    if (discriminant < 0.0) return false;
    // The nearer root as c / (−b + √disc): no cancellation when the ray starts close to the surface.
    const double t = c / (-b + std::sqrt(discriminant));
    if (t > ray.length) return false;
    double n[3], length = 0.0;
    for (int i = 0; i < 3; ++i) {
        n[i] = m[i] + t * ray.direction[i];
        length += n[i] * n[i];
    }
    length = std::sqrt(length);
    if (!(length > 0.0)) return false;
    for (double& component : n)
        component /= length;
    out.distance = t;
    out.point =
        btVector3(static_cast<btScalar>(centre[0] + n[0] * radius), static_cast<btScalar>(centre[1] + n[1] * radius),
                  static_cast<btScalar>(centre[2] + n[2] * radius));
    out.normal = btVector3(static_cast<btScalar>(n[0]), static_cast<btScalar>(n[1]), static_cast<btScalar>(n[2]));
    return true;
}

/// Boxes and spheres get the exact tests; Bullet's iterative convex ray tests are off by up to a centimetre.
/// Returns false when the shape is of another kind.
bool ExactShapeHit(const ExactRay& ray, const btCollisionShape* shape, const btTransform& pose, bool& found,
                   ShapeHit& out) {
    switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        found = RayBox(ray, pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), out);
        return true;
    case SPHERE_SHAPE_PROXYTYPE:
        found = RaySphere(ray, pose.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius(), out);
        return true;
    default:
        return false;
    }
}

/// Bullet's own ray test of one object (meshes), keeping which triangle was hit.
struct SingleRayCallback : btCollisionWorld::ClosestRayResultCallback {
    SingleRayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        btScalar fraction = ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return fraction;
    }

    int part = -1;
};

/// Walks the broadphase along the ray and keeps the closest hit among the objects the caller's layer mask and
/// trigger choice let through.
struct RayWalk : btBroadphaseRayCallback {
    RayWalk(const ExactRay& ray_, const btVector3& from_, const btVector3& to_, LayerMask mask_, bool ignoreTriggers_,
            bool backFaces_)
        : ray(ray_), from(from_), to(to_), mask(mask_), ignoreTriggers(ignoreTriggers_), backFaces(backFaces_) {
        btVector3 direction = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1 : 0;
        }
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & static_cast<uint32_t>(mask.value))) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (ignoreTriggers && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        ShapeHit candidate;
        bool hitShape = false;
        if (ExactShapeHit(ray, shape, pose, hitShape, candidate)) {
            if (hitShape) Keep(object, candidate);
            return true;
        }
        if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                const btTransform childPose = pose * compound->getChildTransform(i);
                const btCollisionShape* child = compound->getChildShape(i);
                if (!ExactShapeHit(ray, child, childPose, hitShape, candidate)) {
                    BulletTest(object, child, childPose, i);
                    continue;
                }
                candidate.part = i;
                if (hitShape) Keep(object, candidate);
            }
            return true;
        }
        BulletTest(object, shape, pose, -1);
        return true;
    }

    void Keep(const btCollisionObject* object, const ShapeHit& candidate) {
        if (found && candidate.distance >= best.distance) return;
        found = true;
        best = candidate;
        bestObject = object;
    }

    /// `part` names the child of a compound shape being tested on its own, else -1.
    /// A mesh's hierarchy is walked along the whole segment it is given, whatever was hit first, so a long ray
    /// that crosses the model pays for the far side too. The ray is tested in growing pieces (the first sixteenth,
    /// up to a quarter, the rest), and a hit in one piece is nearer than anything in the later ones.
    void BulletTest(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose, int part) {
        const bool stepped = shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE ||
                             shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE;
        static constexpr double Whole[] = {1.0};
        static constexpr double Pieces[] = {1.0 / 16.0, 0.25, 1.0};
        const std::span<const double> ends = stepped ? std::span<const double>(Pieces) : std::span<const double>(Whole);
        double start = 0.0;
        for (const double end : ends) {
            const double a = start * ray.length, b = end * ray.length;
            start = end;
            if (found && best.distance <= a) return;
            const btVector3 pieceFrom = from + (to - from) * static_cast<btScalar>(a / ray.length);
            const btVector3 pieceTo = end >= 1.0 ? to : from + (to - from) * static_cast<btScalar>(b / ray.length);
            SingleRayCallback callback(pieceFrom, pieceTo);
            if (found)
                callback.m_closestHitFraction = static_cast<btScalar>(std::min(1.0, (best.distance - a) / (b - a)));
            callback.m_flags =
                backFaces ? btTriangleRaycastCallback::kF_None : btTriangleRaycastCallback::kF_FilterBackfaces;
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), pieceFrom),
                                            btTransform(btQuaternion::getIdentity(), pieceTo),
                                            const_cast<btCollisionObject*>(object), shape, pose, callback);
            if (!callback.hasHit()) continue;
            ShapeHit candidate;
            candidate.distance = a + static_cast<double>(callback.m_closestHitFraction) * (b - a);
            candidate.point = callback.m_hitPointWorld;
            candidate.normal = callback.m_hitNormalWorld;
            candidate.part = part >= 0 ? part : callback.part;
            candidate.fromBullet = true;
            Keep(object, candidate);
            return;
        }
    }

    const ExactRay& ray;
    btVector3 from, to;
    LayerMask mask;
    bool ignoreTriggers;
    bool backFaces;
    bool found = false;
    ShapeHit best;
    const btCollisionObject* bestObject = nullptr;
};

/// Wakes sleeping dynamic bodies whose bounds a moved static shape reaches (Bullet wakes bodies only for moving
/// bodies, not for static shapes placed anew). A shape on a body's object or below it never wakes that body: it
/// moves because the body does.
struct BodyWaker : btBroadphaseAabbCallback {
    const Transform* mover = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() != PhysicsWorld::KindBody) return true;
        auto* body = static_cast<PhysicsBody*>(object->getUserPointer());
        if (mover->IsChildOf(body->GetTransform())) return true;
        if (!object->isStaticOrKinematicObject() && object->getActivationState() == ISLAND_SLEEPING) object->activate();
        return true;
    }
};

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

} // namespace

PhysicsWorld& PhysicsWorld::Get() {
    auto& world = Instance();
    if (!world) {
        // Using physics before installing the module still gets the fixed step and the reset.
        InstallPhysicsModule();
        world = std::make_unique<PhysicsWorld>();
    }
    return *world;
}

PhysicsWorld* PhysicsWorld::Existing() {
    return Instance().get();
}

void PhysicsWorld::Reset() {
    Instance().reset();
}

PhysicsWorld::PhysicsWorld()
    : _dispatcher(&_configuration), _world(&_dispatcher, &_broadphase, &_solver, &_configuration) {
    _filter.world = this;
    _world.getPairCache()->setOverlapFilterCallback(&_filter);
    _world.setGravity(ToBt(_gravity));
    // Static shapes keep their bounds until they are placed anew; only moving bodies need fresh ones every step.
    _world.setForceUpdateAllAabbs(false);
    for (uint32_t& row : _layerRows)
        row = 0xFFFFFFFFu;
}

PhysicsWorld::~PhysicsWorld() {
    // Anything still registered is left detached: its component may outlive the world (it normally does not).
    for (PhysicsBody* body : _bodies) {
        if (body->_inBulletWorld) _world.removeRigidBody(body->_rigidBody.get());
        body->_inBulletWorld = false;
        body->_registered = false;
        body->_parts.clear();
    }
    for (Collider* collider : _colliders) {
        if (collider->_inBulletWorld) _world.removeCollisionObject(collider->_object.get());
        collider->_inBulletWorld = false;
        collider->_registered = false;
        collider->_isPart = false;
        collider->_body.Reset();
    }
}

// ---- joining and leaving ----

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider._registered) return;
    collider._registered = true;
    _colliders.push_back(&collider);
    Refresh(collider.GetSceneObject());
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool sendExits) {
    if (!collider._registered) return;
    collider._registered = false;
    EraseOne(_colliders, &collider);
    if (collider._inBulletWorld) _world.removeCollisionObject(collider._object.get());
    collider._inBulletWorld = false;
    const bool wasPart = collider._isPart;
    PhysicsBody* body = collider._body.Get();
    collider._isPart = false;
    collider._partIndex = -1;
    collider._body.Reset();
    if (wasPart && body) {
        if (sendExits) {
            Refresh(collider.GetSceneObject());
        } else if (body->_inBulletWorld) {
            // The collider is being freed without its hooks: the body must not keep using its shape.
            _world.removeRigidBody(body->_rigidBody.get());
            body->_inBulletWorld = false;
        }
    }
    _contacts.ColliderLeft(collider, sendExits);
}

void PhysicsWorld::AddBody(PhysicsBody& body) {
    if (body._registered) return;
    body._registered = true;
    _bodies.push_back(&body);
    Refresh(body.GetSceneObject());
}

void PhysicsWorld::RemoveBody(PhysicsBody& body, bool refresh) {
    if (!body._registered) return;
    body._registered = false;
    EraseOne(_bodies, &body);
    if (body._inBulletWorld) _world.removeRigidBody(body._rigidBody.get());
    body._inBulletWorld = false;
    for (auto& part : body._parts)
        if (Collider* c = part.Get()) {
            c->_isPart = false;
            c->_body.Reset();
        }
    body._parts.clear();
    if (refresh) Refresh(body.GetSceneObject());
}

PhysicsBody* PhysicsWorld::BodyOn(SceneObject& object) const {
    // The first body of an object is the one that counts; a second one stays out of the world.
    for (const auto& component : object.Components())
        if (auto* body = dynamic_cast<PhysicsBody*>(component.get()); body && body->_registered) return body;
    return nullptr;
}

std::vector<Collider*> PhysicsWorld::CollidersOn(SceneObject& object) const {
    std::vector<Collider*> result;
    for (const auto& component : object.Components())
        if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->_registered)
            result.push_back(collider);
    return result;
}

void PhysicsWorld::TakeOut(SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (auto* body = dynamic_cast<PhysicsBody*>(component.get()); body && body->_inBulletWorld) {
            _world.removeRigidBody(body->_rigidBody.get());
            body->_inBulletWorld = false;
        } else if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->_inBulletWorld) {
            _world.removeCollisionObject(collider->_object.get());
            collider->_inBulletWorld = false;
        }
    }
}

void PhysicsWorld::Refresh(SceneObject& object) {
    // Everything of the object leaves the Bullet world first: shapes may be rebuilt below, and Bullet's cached
    // pairs must never refer to a shape that is gone.
    TakeOut(object);
    PhysicsBody* body = BodyOn(object);
    const Transform& transform = object.GetTransform();
    const Vector3 scale = transform.LossyScale();
    const btTransform pose = bullet::PoseOf(transform);
    const int layer = object.Layer();
    const uint64_t version = transform.PoseVersion();
    // An object sent to infinity (or given a non-finite pose) stays out until its pose is usable again.
    const bool placeable = bullet::IsFinite(transform.Position()) && bullet::IsFinite(scale);

    std::vector<Collider*> parts;
    for (Collider* collider : CollidersOn(object)) {
        collider->_isPart = false;
        collider->_partIndex = -1;
        collider->_body = body;
        collider->_appliedLayer = layer;
        collider->_syncedPose = version;
        if (!placeable || !collider->EnsureShape(scale)) continue;
        if (body && collider->CanJoinBody() && !collider->IsTrigger()) {
            collider->_isPart = true;
            collider->_partIndex = static_cast<int>(parts.size());
            parts.push_back(collider);
            continue;
        }
        AddStandalone(*collider, pose, scale, layer);
    }
    if (body && placeable) AddBodyToWorld(*body, parts, pose, scale, layer, version);
    if (body && !placeable) body->_syncedPose = version;
}

void PhysicsWorld::AddStandalone(Collider& collider, const btTransform& pose, const Vector3& scale, int layer) {
    if (!collider._object) {
        collider._object = std::make_unique<btCollisionObject>();
        collider._object->setUserIndex(KindCollider);
        collider._object->setUserPointer(&collider);
    }
    btCollisionObject& object = *collider._object;
    object.setCollisionShape(collider._shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    const btTransform placed = pose * btTransform(btQuaternion::getIdentity(), ToBt(collider.ShapeOffset(scale)));
    object.setWorldTransform(placed);
    object.setInterpolationWorldTransform(placed);
    _world.addCollisionObject(&object, GroupOf(layer), MaskOf(layer));
    collider._inBulletWorld = true;
    if (!collider._body) {
        btVector3 min, max;
        object.getCollisionShape()->getAabb(placed, min, max);
        WakeBodiesIn(min, max, collider.GetTransform());
    }
}

void PhysicsWorld::AddBodyToWorld(PhysicsBody& body, const std::vector<Collider*>& parts, const btTransform& pose,
                                  const Vector3& scale, int layer, uint64_t poseVersion) {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    body._parts.clear();
    for (Collider* part : parts) {
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(part->ShapeOffset(scale))),
                                part->_shape.get());
        body._parts.emplace_back(part);
    }
    btRigidBody& rigidBody = *body._rigidBody;
    rigidBody.setCollisionShape(compound.get());
    body._compound = std::move(compound);
    body.ApplySettings();
    rigidBody.setCenterOfMassTransform(pose);
    rigidBody.setInterpolationWorldTransform(pose);
    _world.addRigidBody(&rigidBody, GroupOf(layer), MaskOf(layer));
    body._inBulletWorld = true;
    body._appliedLayer = layer;
    body._appliedScale = scale;
    body._syncedPose = poseVersion;
}

// ---- poses ----

void PhysicsWorld::SyncTransforms() {
    // Source data first; a collider that rebuilds its shape may leave and rejoin the world, so walk a copy.
    std::vector<Ref<Collider>> colliders(_colliders.begin(), _colliders.end());
    for (auto& collider : colliders)
        if (collider) collider->BeforeSync();
    for (size_t i = 0; i < _bodies.size(); ++i) {
        PhysicsBody& body = *_bodies[i];
        SceneObject& object = body.GetSceneObject();
        const Transform& transform = object.GetTransform();
        if (transform.PoseVersion() == body._syncedPose && object.Layer() == body._appliedLayer) continue;
        // A body left out (its pose was not finite) is tried again.
        if (!body._inBulletWorld || object.Layer() != body._appliedLayer ||
            transform.LossyScale() != body._appliedScale)
            Refresh(object);
        else
            PlaceBody(body, transform);
    }
    for (size_t i = 0; i < _colliders.size(); ++i) {
        Collider& collider = *_colliders[i];
        if (collider._isPart) continue; // follows its body
        SceneObject& object = collider.GetSceneObject();
        const Transform& transform = object.GetTransform();
        if (transform.PoseVersion() == collider._syncedPose && object.Layer() == collider._appliedLayer) continue;
        const bool rescaled = transform.LossyScale() != collider._shapeScale;
        if (collider._inBulletWorld && !rescaled && object.Layer() == collider._appliedLayer) {
            PlaceStandalone(collider, transform);
        } else if (collider._inBulletWorld || rescaled || collider._shape) {
            // A new scale can make a shapeless collider usable again; a collider with a shape was left out only
            // because its pose was not finite.
            Refresh(object);
        } else {
            collider._syncedPose = transform.PoseVersion();
            collider._appliedLayer = object.Layer();
        }
    }
}

void PhysicsWorld::PlaceBody(PhysicsBody& body, const Transform& transform) {
    if (!bullet::IsFinite(transform.Position())) return Refresh(body.GetSceneObject());
    btRigidBody& rigidBody = *body._rigidBody;
    const btTransform pose = bullet::PoseOf(transform);
    rigidBody.setCenterOfMassTransform(pose);
    rigidBody.setInterpolationWorldTransform(pose);
    if (body.Motion() == BodyMotion::Dynamic) rigidBody.activate();
    _world.updateSingleAabb(&rigidBody);
    body._syncedPose = transform.PoseVersion();
}

void PhysicsWorld::PlaceStandalone(Collider& collider, const Transform& transform) {
    if (!bullet::IsFinite(transform.Position())) return Refresh(collider.GetSceneObject());
    btCollisionObject& object = *collider._object;
    btVector3 oldMin, oldMax;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), oldMin, oldMax);
    const btTransform placed =
        bullet::PoseOf(transform) *
        btTransform(btQuaternion::getIdentity(), ToBt(collider.ShapeOffset(collider._shapeScale)));
    object.setWorldTransform(placed);
    object.setInterpolationWorldTransform(placed);
    _world.updateSingleAabb(&object);
    collider._syncedPose = transform.PoseVersion();
    if (!collider._body) {
        btVector3 min, max;
        object.getCollisionShape()->getAabb(placed, min, max);
        min.setMin(oldMin);
        max.setMax(oldMax);
        WakeBodiesIn(min, max, collider.GetTransform());
    }
}

void PhysicsWorld::WakeBodiesIn(const btVector3& aabbMin, const btVector3& aabbMax, const Transform& mover) {
    BodyWaker waker;
    waker.mover = &mover;
    _broadphase.aabbTest(aabbMin, aabbMax, waker);
}

void PhysicsWorld::ApplyMoves() {
    for (PhysicsBody* body : _bodies) {
        if (!body->_inBulletWorld || (!body->_movePosition && !body->_moveRotation)) continue;
        btRigidBody& rigidBody = *body->_rigidBody;
        btTransform target = rigidBody.getWorldTransform();
        if (body->_movePosition) target.setOrigin(ToBt(*body->_movePosition));
        if (body->_moveRotation) target.setRotation(ToBt(*body->_moveRotation));
        body->_movePosition.reset();
        body->_moveRotation.reset();
        switch (body->Motion()) {
        case BodyMotion::Kinematic:
            // Only the end pose is set: Bullet derives the body's velocity for this step from the way there.
            rigidBody.setWorldTransform(target);
            break;
        case BodyMotion::Dynamic:
            rigidBody.setCenterOfMassTransform(target);
            rigidBody.activate();
            break;
        case BodyMotion::Static:
            rigidBody.setCenterOfMassTransform(target);
            rigidBody.setInterpolationWorldTransform(target);
            break;
        }
        _world.updateSingleAabb(&rigidBody);
        body->_moved = true;
    }
}

void PhysicsWorld::WriteBack() {
    for (PhysicsBody* body : _bodies) {
        if (!body->_inBulletWorld) continue;
        btRigidBody& rigidBody = *body->_rigidBody;
        const bool dynamic = body->Motion() == BodyMotion::Dynamic;
        const bool active = dynamic && rigidBody.isActive();
        // A body that fell asleep in this step still moved during it.
        const bool write = body->_moved || active || body->_wasActive;
        body->_moved = false;
        body->_wasActive = active;
        if (!write) continue;
        Transform& transform = body->GetTransform();
        const btTransform& pose = rigidBody.getWorldTransform();
        transform.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        body->_syncedPose = transform.PoseVersion();
    }
}

void PhysicsWorld::Simulate(float step) {
    SyncTransforms();
    ApplyMoves();
    for (PhysicsBody* body : _bodies)
        body->_velocityBeforeStep = body->LinearVelocity();
    _world.stepSimulation(step, 0, step);
    // Bullet refreshes bounds at the start of a step; queries until the next one need the bounds of the new poses.
    _world.updateAabbs();
    WriteBack();
}

void PhysicsWorld::DispatchCallbacks() {
    _contacts.Update(*this, _dispatcher);
}

// ---- queries ----

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, TriggerQuery triggers) {
    if (autoSyncTransforms) SyncTransforms();
    if (!bullet::IsFinite(origin) || !bullet::IsFinite(direction) || !(maxDistance > 0.0f)) return false;
    const Vector3 unit = direction.Normalized();
    if (unit == Vector3::Zero()) return false;
    const float length = std::min(maxDistance, LongestRay);
    ExactRay ray{{origin.x, origin.y, origin.z}, {direction.x, direction.y, direction.z}, length};
    const double norm = std::sqrt(ray.direction[0] * ray.direction[0] + ray.direction[1] * ray.direction[1] +
                                  ray.direction[2] * ray.direction[2]);
    for (double& component : ray.direction)
        component /= norm;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * length);
    RayWalk walk(ray, from, to, mask, triggers == TriggerQuery::Ignore, raysHitBackFaces);
    _broadphase.rayTest(from, to, walk);
    if (!walk.found) return false;

    const btCollisionObject* object = walk.bestObject;
    Collider* collider = ColliderOf(object, walk.best.part);
    if (!collider) return false;
    btVector3 normal = walk.best.normal;
    hit.triangleIndex = -1;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        // Bullet turns a scaled mesh's face normal by the rotation alone; a non-uniform or mirroring scale also
        // needs the inverse scale, as normals do.
        const btMatrix3x3& basis = object->getWorldTransform().getBasis();
        btVector3 local = basis.transpose() * normal;
        local = local / shape->getLocalScaling();
        normal = basis * local;
        if (auto* mesh = dynamic_cast<MeshCollider*>(collider))
            hit.triangleIndex = mesh->SourceTriangle(walk.best.part);
    }
    Vector3 n = FromBt(normal).Normalized();
    if (Vector3::Dot(n, unit) > 0.0f) n = -n;
    hit.distance = static_cast<float>(walk.best.distance);
    // Bullet reports a fraction of the ray; the exact tests report the point on the surface itself.
    hit.point = walk.best.fromBullet ? origin + unit * hit.distance : FromBt(walk.best.point);
    hit.normal = n;
    hit.collider = collider;
    hit.body = collider->_body;
    return true;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    switch (object->getUserIndex()) {
    case KindCollider:
        return static_cast<Collider*>(object->getUserPointer());
    case KindBody: {
        const auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
        if (body->_parts.empty()) return nullptr;
        if (childIndex < 0 || childIndex >= static_cast<int>(body->_parts.size())) return body->_parts[0].Get();
        return body->_parts[static_cast<size_t>(childIndex)].Get();
    }
    default:
        return nullptr;
    }
}

PhysicsBody* PhysicsWorld::BodyOf(const btCollisionObject* object) const {
    switch (object->getUserIndex()) {
    case KindCollider:
        return static_cast<Collider*>(object->getUserPointer())->_body.Get();
    case KindBody:
        return static_cast<PhysicsBody*>(object->getUserPointer());
    default:
        return nullptr;
    }
}

PhysicsWorld::Traits PhysicsWorld::TraitsOf(const btCollisionObject* object) const {
    Traits traits;
    const PhysicsBody* body = nullptr;
    if (object->getUserIndex() == KindCollider) {
        const auto* collider = static_cast<const Collider*>(object->getUserPointer());
        traits.object = &collider->GetSceneObject();
        traits.trigger = collider->IsTrigger();
        body = collider->_body.Get();
        // A collider on a child of a body's object is carried along by that body (as its transform follows).
        for (const Transform* t = traits.object->GetTransform().Parent(); t && !body; t = t->Parent())
            body = BodyOn(t->GetSceneObject());
        if (body) traits.object = &body->GetSceneObject();
        if (!collider->CanJoinBody()) body = nullptr;
    } else if (object->getUserIndex() == KindBody) {
        body = static_cast<const PhysicsBody*>(object->getUserPointer());
        traits.object = &body->GetSceneObject();
    }
    if (body) {
        traits.moving = body->Motion() != BodyMotion::Static;
        traits.dynamic = body->Motion() == BodyMotion::Dynamic;
    }
    return traits;
}

bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
        return false;
    Traits a = world->TraitsOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    Traits b = world->TraitsOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (!a.object || !b.object || a.object == b.object) return false;
    // Triggers report anything that moves through them; solid contacts need something the solver can push.
    if (a.trigger || b.trigger) return a.moving || b.moving;
    return a.dynamic || b.dynamic;
}

// ---- settings ----

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    if (!bullet::IsFinite(gravity)) return;
    _gravity = gravity;
    _world.setGravity(ToBt(gravity));
    for (PhysicsBody* body : _bodies)
        body->ApplySettings();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (_layerRows[a] >> b) & 1u;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        _layerRows[a] |= 1u << b;
        _layerRows[b] |= 1u << a;
    } else {
        _layerRows[a] &= ~(1u << b);
        _layerRows[b] &= ~(1u << a);
    }
    RefreshAll();
}

void PhysicsWorld::RefreshAll() {
    std::vector<SceneObject*> objects;
    std::unordered_set<SceneObject*> seen;
    for (PhysicsBody* body : _bodies)
        if (seen.insert(&body->GetSceneObject()).second) objects.push_back(&body->GetSceneObject());
    for (Collider* collider : _colliders)
        if (seen.insert(&collider->GetSceneObject()).second) objects.push_back(&collider->GetSceneObject());
    for (SceneObject* object : objects)
        Refresh(*object);
}

} // namespace eng
