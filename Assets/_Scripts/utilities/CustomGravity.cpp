/*
 * Turns off the body's built-in gravity at start and adds a scaled acceleration on each physics
 * step instead. The scale in force is a cached copy, so a later change to the manager's scale or
 * the own one has no effect until SetScale() runs again.
 */
#include "utilities/CustomGravity.h"

#include "core/Log.h"
#include "core/PhysicsManager.h"
#include "core/SceneObject.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"

namespace Kestrum::_Core::Utilities {

void CustomGravity::OnStart() {
    _rb = eng::Ref<eng::Rigidbody>(GetComponent<eng::Rigidbody>());
    if (!_rb) {
        eng::Log::Warning(GetSceneObject().Path() + ": CustomGravity needs a rigid body on its object");
        // `_rb` stays null here, which makes OnFixedUpdate do nothing.
        return;
    }
    _rb->SetUseGravity(false);
    SetScale();
}

void CustomGravity::SetScale() {
    if (useGlobalScale) {
        const PhysicsManager* manager = PhysicsManager::I();
        // Without a manager the scale is 0, so no gravity acts.
        _currentGravityScale = manager ? manager->gravityScale : 0.0f;
    } else {
        _currentGravityScale = gravityScale;
    }
}

void CustomGravity::SetScaleOnChange() {
    if (const PhysicsManager* manager = PhysicsManager::I()) gravityScale = manager->gravityScale;
}

void CustomGravity::OnFixedUpdate() {
    if (!isGravityOn || !_rb) return;
    // Acceleration mode ignores the body's mass, as gravity does.
    _rb->AddForce(eng::Physics::Gravity() * _currentGravityScale, eng::ForceMode::Acceleration);
}

void CustomGravity::Reflect(eng::TypeBuilder<CustomGravity>& type) {
    type.Field("isGravityOn", &CustomGravity::isGravityOn)
        .Field("useGlobalScale", &CustomGravity::useGlobalScale)
        .Field("gravityScale", &CustomGravity::gravityScale);
}

} // namespace Kestrum::_Core::Utilities
