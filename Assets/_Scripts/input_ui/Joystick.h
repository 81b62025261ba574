#pragma once

#include "framework/Singleton.h"
#include "math/Vector2.h"

namespace Kestrum {

/// The floating on-screen joystick: its input vector, of length 0 to 1.
class Joystick : public Kestrum::_Core::Helpers::Singleton<Joystick> {
public:
    /// The joystick input, length 0 to 1.
    eng::Vector2 CurrentInput() const { return _currentInput; }
    /// True from touch down to touch up.
    bool IsInputActive() const { return _isInputActive; }

private:
    eng::Vector2 _currentInput;
    bool _isInputActive = false;
};

} // namespace Kestrum
