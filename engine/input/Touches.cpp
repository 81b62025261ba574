/*
 * Keeps the fingers of a frame in three stages. Feeds append events to a queue, Commit applies
 * them in order to the tracked fingers, and the public list is then rebuilt as a copy, so readers
 * see no change between commits. All of it sits in one static state without locking, so feeds and
 * commits must not run concurrently.
 */
#include "input/Touches.h"

#include <algorithm>
#include <unordered_set>

#include "input/Input.h"

namespace eng {

namespace {

enum class FingerEventKind { Down, Move, Up };

struct FingerEvent {
    FingerEventKind kind;
    int id;
    Vector2 position;
};

struct Tracked {
    Finger finger;
    // Its up came in the same batch as its down: it goes up at the next commit instead.
    bool upNextFrame = false;
};

struct TouchState {
    std::vector<FingerEvent> queue;
    std::vector<Tracked> tracked;
    std::vector<Finger> list;
    // Ids fed down but not yet up. It runs ahead of `tracked`, so a move or up is accepted before
    // its down has been committed.
    std::unordered_set<int> fedDown;
    int nextId = 0;
};

TouchState& State() {
    static TouchState state;
    return state;
}

// The pointer goes into the vector, so it is good only until `tracked` next grows or shrinks.
Tracked* FindTracked(int id) {
    for (auto& t : State().tracked)
        if (t.finger.id == id) return &t;
    return nullptr;
}

} // namespace

const std::vector<Finger>& Touches::List() {
    return State().list;
}

const Finger* Touches::Find(int id) {
    for (const auto& f : State().list)
        if (f.id == id) return &f;
    return nullptr;
}

void Touches::SetMouseAsFinger(bool enabled) {
    if (_mouseAsFinger == enabled) return;
    // Lifting comes before the flag is cleared and placing after it is set, so both calls run with
    // the flag true.
    if (!enabled) Input::LiftMouseFinger();
    _mouseAsFinger = enabled;
    if (enabled) Input::PlaceMouseFinger();
}

int Touches::FeedDown(Vector2 position) {
    auto& s = State();
    int id = s.nextId++;
    s.fedDown.insert(id);
    s.queue.push_back({FingerEventKind::Down, id, position});
    return id;
}

void Touches::FeedMove(int id, Vector2 position) {
    auto& s = State();
    if (!s.fedDown.contains(id)) return;
    s.queue.push_back({FingerEventKind::Move, id, position});
}

void Touches::FeedUp(int id) {
    auto& s = State();
    if (s.fedDown.erase(id) == 0) return;
    s.queue.push_back({FingerEventKind::Up, id, Vector2()});
}

void Touches::Commit() {
    auto& s = State();

    // Fingers that went up in the previous frame leave; the others move on one step of their cycle.
    std::erase_if(s.tracked, [](const Tracked& t) { return t.finger.wentUp; });
    for (auto& t : s.tracked) {
        Finger& f = t.finger;
        f.deltaPosition = Vector2();
        // Tested first because such a finger still has wentDown set and would otherwise become
        // held.
        if (t.upNextFrame) {
            t.upNextFrame = false;
            f.wentDown = false;
            f.held = false;
            f.wentUp = true;
        } else if (f.wentDown) {
            f.wentDown = false;
            f.held = true;
        }
    }

    for (const FingerEvent& e : s.queue) {
        if (e.kind == FingerEventKind::Down) {
            Tracked t;
            t.finger.id = e.id;
            t.finger.position = e.position;
            t.finger.downPosition = e.position;
            t.finger.wentDown = true;
            s.tracked.push_back(t);
            continue;
        }
        Tracked* t = FindTracked(e.id);
        if (!t) continue;
        Finger& f = t->finger;
        if (e.kind == FingerEventKind::Move) {
            // Moves in one batch add up: from x 10 to 14 to 20 gives a delta of 4 + 6 = 10.
            f.deltaPosition = f.deltaPosition + (e.position - f.position);
            f.position = e.position;
        } else if (f.wentDown) {
            // The loop above cleared older wentDown flags, so this finger went down in this very
            // batch; its up waits so that readers get one frame with the down.
            t->upNextFrame = true;
        } else {
            f.held = false;
            f.wentUp = true;
        }
    }
    s.queue.clear();

    s.list.clear();
    for (const auto& t : s.tracked)
        s.list.push_back(t.finger);
}

void Touches::Reset() {
    auto& s = State();
    s = TouchState();
    _mouseAsFinger = true;
}

} // namespace eng
