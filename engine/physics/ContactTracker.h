#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "core/Object.h"
#include "math/Vector3.h"
#include "physics/Collision.h"

class btDispatcher;

namespace eng {

class Behaviour;
class Collider;
class PhysicsWorld;

/// Keeps the set of collider pairs that touch and sends the enter and exit callbacks to the behaviours of both
/// objects: enter once when a pair starts touching, exit once when it stops or when one side leaves the world.
/// Internal to the physics module.
class ContactTracker {
public:
    /// Reads the touching pairs out of Bullet's contact manifolds after a step and sends what changed.
    void Update(PhysicsWorld& world, btDispatcher& dispatcher);
    /// Ends every pair of a collider that is leaving the world, sending the exits now (while it still exists).
    void ColliderLeft(const Collider& collider, bool sendExits = true);
    /// Forgets every pair without callbacks (engine reset).
    void Clear() { _pairs.clear(); }
    /// Whether collision callbacks share one record; otherwise each call gets its own, valid until the callbacks
    /// of the step (or of the collider leaving) are done.
    void SetReuseRecords(bool reuse) { _reuseRecords = reuse; }
    bool ReuseRecords() const { return _reuseRecords; }

private:
    using Key = std::pair<uint64_t, uint64_t>;
    /// A contact point with A being the collider of the lower id.
    struct Point {
        Vector3 onA, onB, normalOnB;
        float distance;
    };
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
        bool announced = false;
        uint64_t serial = 0;
    };
    struct Touch {
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::vector<Point> points;
        float closest = 0.0f;
    };
    struct Event {
        bool enter;
        Key key;
        uint64_t serial;
        Ref<Collider> a, b;
        bool trigger;
        std::vector<Point> points;
    };

    void SendAll(const std::vector<Event>& events);
    void Send(const Event& event);
    void SendSide(const Event& event, bool sideA);
    void FillRecord(Collision& record, const Event& event, bool sideA) const;
    static std::vector<Ref<Behaviour>> Recipients(Collider& collider);
    static bool StillRecipient(Behaviour& behaviour);

    std::map<Key, Pair> _pairs;
    Collision _shared;
    std::deque<Collision> _records;
    int _depth = 0;
    uint64_t _nextSerial = 1;
    bool _reuseRecords = false;
};

} // namespace eng
