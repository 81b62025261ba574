/*
 * Exercises Event with handlers that append to a list of strings, so the list shows which ran and
 * in what order. A subscription is either an object with a member function, removed by naming the
 * same pair, or a callable, removed by the token Subscribe returned.
 */
#include <gtest/gtest.h>

#include "core/Event.h"
#include "core/Lifecycle.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

struct Listener {
    std::vector<std::string>* out;
    std::string name;
    void Heard(int v) { out->push_back(name + std::to_string(v)); }
    void Other(int v) { out->push_back(name + "other" + std::to_string(v)); }
};

TEST(EventTest, RaisesInSubscriptionOrderAndEmptyRaiseDoesNothing) {
    Event<int> e;
    e.Raise(1);
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    e.Subscribe(&b, &Listener::Heard);
    e.Subscribe(&a, &Listener::Heard);
    e.Subscribe([&out](int v) { out.push_back("f" + std::to_string(v)); });
    e.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"b2", "a2", "f2"}));
}

TEST(EventTest, UnsubscribeRemovesOnlyTheEqualBinding) {
    Event<int> e;
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    e.Subscribe(&a, &Listener::Heard);
    e.Subscribe(&a, &Listener::Other);
    e.Subscribe(&b, &Listener::Heard);
    e.Unsubscribe(&a, &Listener::Heard); // same object, other method stays; other object stays
    e.Unsubscribe(&b, &Listener::Other); // not subscribed: nothing happens
    e.Raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"aother1", "b1"}));
    uint64_t token = e.Subscribe([&out](int) { out.push_back("f"); });
    e.Unsubscribe(token);
    EXPECT_EQ(e.Count(), 2u);
}

// The first handler removes the second and adds "late" in mid-raise, yet that raise still runs
// first and second. The next raise runs the one "late" added before it, not the one added during
// it.
TEST(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    Event<> e;
    std::vector<std::string> out;
    uint64_t second = 0;
    e.Subscribe([&] {
        out.push_back("first");
        e.Unsubscribe(second);
        e.Subscribe([&] { out.push_back("late"); });
    });
    second = e.Subscribe([&] { out.push_back("second"); });
    e.Raise();
    EXPECT_EQ(out, (std::vector<std::string>{"first", "second"}));
    out.clear();
    e.Raise();
    EXPECT_EQ(out, (std::vector<std::string>{"first", "late"}));
}

class Target : public Behaviour {
public:
    int calls = 0;
    void Hit() { ++calls; }
};

// The object is freed before the second raise, so `calls` can't be read afterwards; getting
// through the raise is the check. ResetEngine stands at both ends because a plain TEST has no
// fixture to do it.
TEST(EventTest, HandlerOfADestroyedObjectIsSkipped) {
    ResetEngine();
    Event<> e;
    Target& t = SceneObject::Create("T").AddComponent<Target>();
    e.Subscribe(&t, &Target::Hit);
    e.Raise();
    EXPECT_EQ(t.calls, 1);
    DestroyImmediate(t.GetSceneObject());
    e.Raise(); // would touch freed memory if followed
    ResetEngine();
}

} // namespace
