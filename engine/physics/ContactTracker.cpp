#include "physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <limits>

#include "core/Lifecycle.h"
#include "core/SceneObject.h"
#include "physics/BulletConvert.h"
#include "physics/Collider.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"

namespace eng {
namespace {
// A pair begins when its surfaces meet; it then lasts as long as Bullet keeps a contact point for it (up to its
// contact breaking distance), so a body resting on the ground does not flicker between touching and not.
constexpr float BeginDistance = 0.0f;
} // namespace

void ContactTracker::Update(PhysicsWorld& world, btDispatcher& dispatcher) {
    std::map<Key, Touch> touches;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            Collider* c0 = world.ColliderOf(manifold->getBody0(), point.m_index0);
            Collider* c1 = world.ColliderOf(manifold->getBody1(), point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool swap = c1->_id < c0->_id;
            Touch& touch = touches[swap ? Key{c1->_id, c0->_id} : Key{c0->_id, c1->_id}];
            if (!touch.a) {
                touch.a = swap ? c1 : c0;
                touch.b = swap ? c0 : c1;
                touch.closest = std::numeric_limits<float>::infinity();
            }
            Point p;
            p.onA = bullet::FromBt(swap ? point.m_positionWorldOnB : point.m_positionWorldOnA);
            p.onB = bullet::FromBt(swap ? point.m_positionWorldOnA : point.m_positionWorldOnB);
            p.normalOnB = bullet::FromBt(swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB);
            p.distance = point.getDistance();
            touch.points.push_back(p);
            if (p.distance < touch.closest) touch.closest = p.distance;
        }
    }

    std::vector<Event> events;
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        auto touch = touches.find(it->first);
        // A collider that turned into a trigger (or back) ends its pair; the new kind begins afresh.
        const bool kept = touch != touches.end() && it->second.a && it->second.b &&
                          (touch->second.a->IsTrigger() || touch->second.b->IsTrigger()) == it->second.trigger;
        if (kept) {
            ++it;
            continue;
        }
        if (it->second.announced)
            events.push_back({false, it->first, it->second.serial, it->second.a, it->second.b, it->second.trigger, {}});
        it = _pairs.erase(it);
    }
    for (auto& [key, touch] : touches) {
        if (_pairs.count(key) || touch.closest > BeginDistance) continue;
        Pair pair;
        pair.a = touch.a;
        pair.b = touch.b;
        pair.trigger = touch.a->IsTrigger() || touch.b->IsTrigger();
        pair.serial = _nextSerial++;
        events.push_back({true, key, pair.serial, pair.a, pair.b, pair.trigger, std::move(touch.points)});
        _pairs.emplace(key, std::move(pair));
    }
    SendAll(events);
}

void ContactTracker::ColliderLeft(const Collider& collider, bool sendExits) {
    std::vector<Event> events;
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (it->first.first != collider._id && it->first.second != collider._id) {
            ++it;
            continue;
        }
        if (sendExits && it->second.announced)
            events.push_back({false, it->first, it->second.serial, it->second.a, it->second.b, it->second.trigger, {}});
        it = _pairs.erase(it);
    }
    SendAll(events);
}

void ContactTracker::SendAll(const std::vector<Event>& events) {
    // Callbacks can make colliders leave the world, which sends more callbacks from inside these; records are
    // dropped only when the outermost batch is done.
    ++_depth;
    for (const Event& event : events)
        Send(event);
    if (--_depth == 0) _records.clear();
}

void ContactTracker::Send(const Event& event) {
    if (event.enter) {
        // A callback sent earlier may already have ended this pair (a collider left the world); then neither its
        // enter nor its exit goes out.
        auto it = _pairs.find(event.key);
        if (it == _pairs.end() || it->second.serial != event.serial) return;
        it->second.announced = true;
    }
    SendSide(event, true);
    SendSide(event, false);
}

void ContactTracker::SendSide(const Event& event, bool sideA) {
    const Ref<Collider>& self = sideA ? event.a : event.b;
    const Ref<Collider>& other = sideA ? event.b : event.a;
    if (!self || !other) return;
    const char* hook = event.trigger ? (event.enter ? "OnTriggerEnter" : "OnTriggerExit")
                                     : (event.enter ? "OnCollisionEnter" : "OnCollisionExit");
    for (const Ref<Behaviour>& recipient : Recipients(*self)) {
        Behaviour* behaviour = recipient.Get();
        if (!behaviour || !StillRecipient(*behaviour)) continue;
        // Each call may destroy either collider; what is gone gets no more calls.
        if (!self || !other) return;
        if (event.trigger) {
            Collider& otherCollider = *other;
            Lifecycle::Guarded(*behaviour, hook, [&] {
                if (event.enter)
                    behaviour->OnTriggerEnter(otherCollider);
                else
                    behaviour->OnTriggerExit(otherCollider);
            });
            continue;
        }
        Collision& record = _reuseRecords ? _shared : _records.emplace_back();
        FillRecord(record, event, sideA);
        Lifecycle::Guarded(*behaviour, hook, [&] {
            if (event.enter)
                behaviour->OnCollisionEnter(record);
            else
                behaviour->OnCollisionExit(record);
        });
    }
}

void ContactTracker::FillRecord(Collision& record, const Event& event, bool sideA) const {
    Collider* self = (sideA ? event.a : event.b).Get();
    Collider* other = (sideA ? event.b : event.a).Get();
    record.collider = other;
    record.thisCollider = self;
    PhysicsBody* otherBody = other->AttachedBody();
    PhysicsBody* selfBody = self->AttachedBody();
    record.body = otherBody;
    record.contacts.clear();
    for (const Point& p : event.points) {
        ContactPoint contact;
        contact.point = sideA ? p.onB : p.onA;
        contact.normal = sideA ? p.normalOnB : -p.normalOnB;
        contact.separation = p.distance;
        record.contacts.push_back(contact);
    }
    // The velocities from before the solver separated the two, so that an enter reports the speed of impact.
    Vector3 selfVelocity = selfBody ? selfBody->_velocityBeforeStep : Vector3::Zero();
    Vector3 otherVelocity = otherBody ? otherBody->_velocityBeforeStep : Vector3::Zero();
    record.relativeVelocity = selfVelocity - otherVelocity;
}

std::vector<Ref<Behaviour>> ContactTracker::Recipients(Collider& collider) {
    std::vector<Ref<Behaviour>> result;
    SceneObject& object = collider.GetSceneObject();
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return result;
    for (const auto& component : object.Components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) result.emplace_back(behaviour);
    return result;
}

bool ContactTracker::StillRecipient(Behaviour& behaviour) {
    // The enabled flag does not matter; an object that is inactive or on its way out hears nothing.
    const SceneObject& object = behaviour.GetSceneObject();
    return behaviour.IsCreated() && !behaviour.IsDestroyPending() && object.ActiveInHierarchy() &&
           !object.IsDestroyPending();
}

} // namespace eng
