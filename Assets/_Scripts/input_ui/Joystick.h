#pragma once

#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "framework/Singleton.h"
#include "input_ui/InputManager.h"
#include "math/Vector2.h"
#include "ui/RectTransform.h"

namespace Kestrum {

/// A floating on-screen joystick: its base appears where the finger goes down, its knob follows the finger up to
/// a radius, and its input is the finger's offset over that radius, capped at length 1.
class Joystick : public _Core::Helpers::Singleton<Joystick> {
public:
    /// The joystick input, length 0 to 1.
    eng::Vector2 CurrentInput() const { return _currentInput; }
    /// True from touch down to touch up.
    bool IsInputActive() const { return _isInputActive; }

    /// Where the current touch went down (zero without touch input).
    eng::Vector2 StartPosition() const;
    /// Where the held touch is now (zero without touch input).
    eng::Vector2 CurrentPosition() const;
    /// The finger's offset from where it went down (zero without touch input).
    eng::Vector2 CurrentOffset() const;
    /// Unit direction of that offset, or zero (zero without touch input).
    eng::Vector2 TouchDirection() const;

    /// Takes the touch input and subscribes to its three events.
    void OnStart() override;

    /// Registers the fields with the type registry.
    static void Reflect(eng::TypeBuilder<Joystick>& type);

private:
    _Core::InputManager* InputManager() const { return _inputManager.Get(); }
    void SetInputManager(_Core::InputManager* inputManager) {
        _inputManager = eng::Ref<_Core::InputManager>(inputManager);
    }

    void OnTouchDown();
    void OnTouchSet();
    void OnTouchUp();

    void ResetJoystick();
    void ShowJoystick();
    void HideJoystick();
    void SetJoystickParentPosition(eng::Vector2 position);
    void SetJoystickPosition(eng::Vector2 offset);

    eng::Ref<eng::RectTransform> joystickParent;
    eng::Ref<eng::RectTransform> joystick;
    float maxJoystickRadius = 50.0f;
    eng::Vector2 _currentInput;
    bool _isInputActive = false;
    eng::Ref<_Core::InputManager> _inputManager;
};

} // namespace Kestrum
