#pragma once

#include <functional>

#include "core/Event.h"
#include "data/TypeRegistry.h"
#include "framework/Singleton.h"
#include "input/Finger.h"
#include "math/Vector2.h"

namespace Kestrum::_Core {

/// One-finger touch input: follows the touch kit's first listed finger and reports where the touch went down,
/// where it is now and how far it has moved, with an event for touch down, touch held (every frame) and touch up.
class InputManager : public Helpers::Singleton<InputManager> {
public:
    /// Handler of the three touch events: no arguments, no result.
    using TouchHandler = std::function<void()>;

    /// Where the current touch went down, in screen pixels.
    eng::Vector2 startingPos;
    /// Latest position of the held touch, in screen pixels.
    eng::Vector2 currentTouchPos;
    /// currentTouchPos - startingPos.
    eng::Vector2 touchOffset;
    /// Whether the touch kit listed at least one finger in the last processed frame.
    bool isAnyFingerTouching = false;
    /// Touches are processed only while this is true.
    bool canGetInput = true;

    /// A touch went down.
    eng::Event<> OnTouchDown;
    /// A touch is held (raised every frame while it is).
    eng::Event<> OnTouchSet;
    /// A touch went up.
    eng::Event<> OnTouchUp;

    /// Unit direction of touchOffset, or zero when the offset is (nearly) zero.
    eng::Vector2 TouchDirection() const { return _touchDirection; }

    /// Switches touch processing on or off.
    void InputPermission(bool permission) { canGetInput = permission; }

    void OnUpdate() override { ProcessTouchInput(); }

    /// Registers the fields with the type registry.
    static void Reflect(eng::TypeBuilder<InputManager>& type);

private:
    void ProcessTouchInput();

    eng::Finger _fingerTouch;
    eng::Vector2 _touchDirection;
};

} // namespace Kestrum::_Core
