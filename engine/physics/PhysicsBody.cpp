/*
 * Wraps a Bullet rigid body and its compound shape for a scene object. Enabling and disabling hand
 * the body to PhysicsWorld and take it out again, while velocities and forces go straight to
 * Bullet and requested moves are stored for the next step. Mass and damping setters keep their
 * value here and then run ApplySettings, which writes all settings to Bullet according to
 * Motion().
 */
#include "physics/PhysicsBody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "physics/BulletConvert.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"

namespace eng {

using bullet::FromBt;
using bullet::ToBt;

PhysicsBody::PhysicsBody() : _compound(std::make_unique<btCompoundShape>()) {
    // The rigid body holds a plain pointer to the compound, which is declared before it in the
    // class and so is destroyed after it.
    btRigidBody::btRigidBodyConstructionInfo info(_mass, nullptr, _compound.get(), btVector3(0, 0, 0));
    _rigidBody = std::make_unique<btRigidBody>(info);
    // Gravity is set per body (gravity switch, 2D scale), so the world must not overwrite it.
    _rigidBody->setFlags(_rigidBody->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _rigidBody->setUserIndex(PhysicsWorld::KindBody);
    _rigidBody->setUserPointer(this);
}

PhysicsBody::~PhysicsBody() {
    if (_registered)
        if (PhysicsWorld* world = PhysicsWorld::Existing()) world->RemoveBody(*this, false);
}

void PhysicsBody::SetMass(float mass) {
    // Written as a negated comparison so that NaN is refused too; the second test refuses
    // infinity.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning(Format("{0} on '{1}': mass {2} is not greater than zero; kept at {3}", TypeName(),
                            GetSceneObject().Path(), mass, _mass));
        return;
    }
    _mass = mass;
    ApplySettings();
}

void PhysicsBody::SetDrag(float drag) {
    _drag = drag;
    ApplySettings();
}

void PhysicsBody::SetAngularDrag(float drag) {
    _angularDrag = drag;
    ApplySettings();
}

void PhysicsBody::Sleep() {
    if (Motion() != BodyMotion::Dynamic) return;
    _rigidBody->setLinearVelocity(btVector3(0, 0, 0));
    _rigidBody->setAngularVelocity(btVector3(0, 0, 0));
    // Drops forces gathered since the last step, which would otherwise act once the body wakes.
    _rigidBody->clearForces();
    _rigidBody->setActivationState(ISLAND_SLEEPING);
}

void PhysicsBody::WakeUp() {
    if (Motion() == BodyMotion::Dynamic) _rigidBody->activate(true);
}

bool PhysicsBody::IsSleeping() const {
    return _rigidBody->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsBody::OnEnable() {
    PhysicsWorld::Get().AddBody(*this);
}

void PhysicsBody::OnDisable() {
    if (_registered) PhysicsWorld::Get().RemoveBody(*this);
}

void PhysicsBody::OnDestroy() {
    if (_registered) PhysicsWorld::Get().RemoveBody(*this);
}

Vector3 PhysicsBody::LinearVelocity() const {
    return FromBt(_rigidBody->getLinearVelocity());
}

void PhysicsBody::SetLinearVelocity(const Vector3& velocity) {
    if (!bullet::IsFinite(velocity)) return;
    // Bullet stores a velocity as given, so held axes are zeroed here: (3, 4, 5) with factor (1,
    // 1, 0) becomes (3, 4, 0).
    _rigidBody->setLinearVelocity(ToBt(Vector3::Scale(velocity, LinearFactor())));
    // A zero velocity does not wake a sleeping body.
    if (Motion() == BodyMotion::Dynamic && velocity != Vector3::Zero()) _rigidBody->activate();
}

Vector3 PhysicsBody::AngularVelocityRadians() const {
    return FromBt(_rigidBody->getAngularVelocity());
}

void PhysicsBody::SetAngularVelocityRadians(const Vector3& velocity) {
    if (!bullet::IsFinite(velocity)) return;
    _rigidBody->setAngularVelocity(ToBt(Vector3::Scale(velocity, AngularFactor())));
    if (Motion() == BodyMotion::Dynamic && velocity != Vector3::Zero()) _rigidBody->activate();
}

void PhysicsBody::ApplyForce(const Vector3& force, ForceMode mode) {
    if (Motion() != BodyMotion::Dynamic || !bullet::IsFinite(force) || force == Vector3::Zero()) return;
    btRigidBody& body = *_rigidBody;
    body.activate();
    switch (mode) {
    case ForceMode::Force:
        body.applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        // Multiplying by the mass cancels Bullet's division: 2 on a mass of 5 gives a force of 10
        // and again an acceleration of 2.
        body.applyCentralForce(ToBt(force * _mass));
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        // Bullet applies the linear factor itself to forces and impulses, but not to a velocity
        // set directly, so it is applied here.
        body.setLinearVelocity(body.getLinearVelocity() + ToBt(Vector3::Scale(force, LinearFactor())));
        break;
    }
}

void PhysicsBody::RequestMove(std::optional<Vector3> position, std::optional<Quaternion> rotation) {
    // An absent or non-finite position leaves an earlier request standing, so separate position
    // and rotation requests combine.
    if (position && bullet::IsFinite(*position)) _movePosition = position;
    if (rotation) _moveRotation = rotation;
}

Vector3 PhysicsBody::SimulatedPosition() const {
    if (!_registered) return GetTransform().Position();
    return FromBt(_rigidBody->getWorldTransform().getOrigin());
}

Quaternion PhysicsBody::SimulatedRotation() const {
    if (!_registered) return GetTransform().Rotation();
    return FromBt(_rigidBody->getWorldTransform().getRotation());
}

void PhysicsBody::MotionChanged() {
    if (_registered) PhysicsWorld::Get().Refresh(GetSceneObject());
}

void PhysicsBody::ApplySettings() {
    btRigidBody& body = *_rigidBody;
    const BodyMotion motion = Motion();
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (motion == BodyMotion::Dynamic) {
        btVector3 inertia(0, 0, 0);
        // Without child shapes the inertia stays zero, which Bullet takes as an infinite one: the
        // body falls, but torques do not turn it.
        if (_compound->getNumChildShapes() > 0) _compound->calculateLocalInertia(_mass, inertia);
        body.setMassProps(_mass, inertia);
        body.setCollisionFlags(flags);
        // Done only on a change to dynamic, so a new mass or drag leaves a sleeping body asleep.
        // Forcing is needed because setActivationState does not replace DISABLE_DEACTIVATION,
        // which a kinematic body carries.
        if (_appliedMotion != BodyMotion::Dynamic) body.forceActivationState(ACTIVE_TAG);
    } else {
        // A zero mass makes Bullet set the static flag itself, so the flags saved above must be
        // written afterwards or a kinematic body would stay marked static.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | (motion == BodyMotion::Kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                                        : btCollisionObject::CF_STATIC_OBJECT));
        // Kinematic bodies never sleep, so dynamic bodies they reach are woken up.
        body.forceActivationState(motion == BodyMotion::Kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (motion == BodyMotion::Static) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    _appliedMotion = motion;
    body.setLinearFactor(ToBt(LinearFactor()));
    body.setAngularFactor(ToBt(AngularFactor()));
    body.setDamping(_drag, _angularDrag);
    // Falls back to a fixed gravity so that settings can be applied before a world exists.
    Vector3 gravity = PhysicsWorld::Existing() ? PhysicsWorld::Existing()->Gravity() : Vector3(0.0f, -9.81f, 0.0f);
    // Must follow setMassProps, as Bullet turns the acceleration into a force using the current
    // mass.
    body.setGravity(ToBt(GravityFor(gravity)));
    // setMassProps changes only the local inertia; this derives the world-space tensor from it and
    // the body's rotation.
    body.updateInertiaTensor();
}

} // namespace eng
