#include "input_ui/Joystick.h"

#include <cmath>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "math/Vector3.h"

namespace Kestrum {

eng::Vector2 Joystick::StartPosition() const {
    return InputManager() ? InputManager()->startingPos : eng::Vector2::Zero();
}

eng::Vector2 Joystick::CurrentPosition() const {
    return InputManager() ? InputManager()->currentTouchPos : eng::Vector2::Zero();
}

eng::Vector2 Joystick::CurrentOffset() const {
    return InputManager() ? InputManager()->touchOffset : eng::Vector2::Zero();
}

eng::Vector2 Joystick::TouchDirection() const {
    return InputManager() ? InputManager()->TouchDirection() : eng::Vector2::Zero();
}

void Joystick::OnStart() {
    SetInputManager(_Core::InputManager::I());
    _Core::InputManager* input = InputManager();
    if (!input) {
        // Without touch input the joystick never moves; say so once instead of failing on every touch.
        eng::Log::Warning(
            eng::Format("Joystick on '{0}' found no touch input; it stays idle", GetSceneObject().Path()));
        return;
    }
    input->OnTouchDown.Subscribe(this, &Joystick::OnTouchDown);
    input->OnTouchSet.Subscribe(this, &Joystick::OnTouchSet);
    input->OnTouchUp.Subscribe(this, &Joystick::OnTouchUp);
}

void Joystick::OnTouchDown() {
    ResetJoystick();
    ShowJoystick();
    SetJoystickParentPosition(InputManager()->startingPos);
    // The input stays as the last touch up left it (zero); it follows the finger from the first held frame.
    _isInputActive = true;
}

void Joystick::OnTouchSet() {
    eng::Vector2 offset = InputManager()->touchOffset;
    SetJoystickPosition(offset);
    if (!(maxJoystickRadius > 0.0f)) {
        // A rim at the centre: any movement is full input in the finger's direction (the limit of a shrinking
        // radius), rather than the not-a-number a division by zero would hand the player.
        float length = offset.Magnitude();
        _currentInput = length > 0.00001f ? offset / length : eng::Vector2::Zero();
        return;
    }
    eng::Vector2 input = offset / maxJoystickRadius;
    float sqrLength = input.SqrMagnitude();
    if (sqrLength > 1.0f) input = input / std::sqrt(sqrLength);
    _currentInput = input;
}

void Joystick::OnTouchUp() {
    HideJoystick();
    _isInputActive = false;
    _currentInput = eng::Vector2::Zero();
}

// The widgets are scene data; a joystick without them still steers, it only draws nothing.
void Joystick::ResetJoystick() {
    if (joystick) joystick->GetTransform().SetLocalPosition(eng::Vector3::Zero());
}

void Joystick::ShowJoystick() {
    if (joystickParent) joystickParent->GetSceneObject().SetActive(true);
}

void Joystick::HideJoystick() {
    if (joystickParent) joystickParent->GetSceneObject().SetActive(false);
}

void Joystick::SetJoystickParentPosition(eng::Vector2 position) {
    // The overlay canvas maps world units to screen pixels, so this puts the base under the finger.
    if (joystickParent) joystickParent->GetTransform().SetPosition(eng::Vector3(position.x, position.y, 0.0f));
}

void Joystick::SetJoystickPosition(eng::Vector2 offset) {
    eng::Vector3 v(offset.x, offset.y, 0.0f);
    float radius = maxJoystickRadius > 0.0f ? maxJoystickRadius : 0.0f;
    if (v.SqrMagnitude() > radius * radius) v = v.Normalized() * radius;
    if (joystick) joystick->GetTransform().SetLocalPosition(v);
}

void Joystick::Reflect(eng::TypeBuilder<Joystick>& type) {
    type.Field("joystickParent", &Joystick::joystickParent)
        .Field("joystick", &Joystick::joystick)
        .Field("maxJoystickRadius", &Joystick::maxJoystickRadius);
}

} // namespace Kestrum
