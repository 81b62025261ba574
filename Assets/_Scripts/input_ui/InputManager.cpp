#include "input_ui/InputManager.h"

#include "input/Touches.h"

namespace Kestrum::_Core {

void InputManager::ProcessTouchInput() {
    // While input is off the touch cycle is not observed at all, so nothing here may change either.
    if (!canGetInput) return;

    const auto& fingers = eng::Touches::List();
    isAnyFingerTouching = !fingers.empty();
    if (fingers.empty()) return;

    _fingerTouch = fingers.front();
    // The cases are exclusive: the frame a touch goes down reports only the down, and positions of the held
    // phase keep the previous touch's values until the next frame.
    if (_fingerTouch.wentDown) {
        // Where the finger touched the screen, not where it got to by the end of the frame: a quick flick moves
        // within its first frame, and centring the joystick on the moved point would swallow the flick.
        startingPos = _fingerTouch.downPosition;
        OnTouchDown.Raise();
    } else if (_fingerTouch.held) {
        currentTouchPos = _fingerTouch.position;
        touchOffset = currentTouchPos - startingPos;
        float length = touchOffset.Magnitude();
        _touchDirection = length > 0.00001f ? touchOffset / length : eng::Vector2::Zero();
        OnTouchSet.Raise();
    } else if (_fingerTouch.wentUp) {
        OnTouchUp.Raise();
    }
}

void InputManager::Reflect(eng::TypeBuilder<InputManager>& type) {
    type.Field("startingPos", &InputManager::startingPos)
        .Field("currentTouchPos", &InputManager::currentTouchPos)
        .Field("touchOffset", &InputManager::touchOffset)
        .Field("isAnyFingerTouching", &InputManager::isAnyFingerTouching)
        .Field("canGetInput", &InputManager::canGetInput);
}

} // namespace Kestrum::_Core
