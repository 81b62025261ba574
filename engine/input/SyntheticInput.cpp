/*
 * Feeds made-up touches, keys and clicks through the same Touches and Input calls that take real
 * ones. Taps, key presses and clicks feed their first half at once and leave the second as a
 * closure in one shared list, which AfterCommit runs once the commit has taken the first.
 */
#include "input/SyntheticInput.h"

#include <functional>
#include <vector>

#include "input/Input.h"
#include "input/Touches.h"

namespace eng {

namespace {

std::vector<std::function<void()>>& Later() {
    static std::vector<std::function<void()>> later;
    return later;
}

} // namespace

int SyntheticInput::FingerDown(Vector2 position) {
    return Touches::FeedDown(position);
}

void SyntheticInput::FingerMove(int id, Vector2 position) {
    Touches::FeedMove(id, position);
}

void SyntheticInput::FingerUp(int id) {
    Touches::FeedUp(id);
}

int SyntheticInput::Tap(Vector2 position) {
    int id = Touches::FeedDown(position);
    Later().push_back([id] { Touches::FeedUp(id); });
    return id;
}

void SyntheticInput::PressKey(KeyCode key) {
    Input::FeedKey(key, true);
    Later().push_back([key] { Input::FeedKey(key, false); });
}

void SyntheticInput::HoldKey(KeyCode key) {
    Input::FeedKey(key, true);
}

void SyntheticInput::ReleaseKey(KeyCode key) {
    Input::FeedKey(key, false);
}

void SyntheticInput::Click(Vector2 position, MouseButton button) {
    Input::FeedMousePosition(position);
    Input::FeedMouseButton(button, true);
    Later().push_back([button] { Input::FeedMouseButton(button, false); });
}

void SyntheticInput::AfterCommit() {
    // What is queued here lands in the queues for the next commit, one frame after its first half.
    auto due = std::move(Later());
    // A moved-from vector is not promised to be empty, so it is cleared here, before the loop; an
    // action that queued another would then wait for the next call.
    Later().clear();
    for (auto& action : due)
        action();
}

void SyntheticInput::Reset() {
    Later().clear();
}

} // namespace eng
