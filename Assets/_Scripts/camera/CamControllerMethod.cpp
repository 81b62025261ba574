/*
 * Builds a camera pose from up to six optional provider components on its own object. Initialize
 * must run first, as it fills the references the other calls use; a component added later goes
 * unnoticed until it runs again. The desired pose combines target and offset, and the camera pose
 * is that result passed through a follow provider, if there is one.
 */
#include "camera/CamControllerMethod.h"

#include "core/SceneObject.h"
#include "core/Transform.h"

namespace Kestrum::_CameraSystem {

using eng::Quaternion;
using eng::Vector3;

void CamControllerMethod::Initialize(int index) {
    _index = index;
    eng::SceneObject& object = GetSceneObject();
    // The offset providers are looked up before the target providers, as they are asked first.
    _positionOffsetProvider =
        eng::Ref<Interfaces::IPositionOffsetProvider>(object.GetComponent<Interfaces::IPositionOffsetProvider>());
    _rotationOffsetProvider =
        eng::Ref<Interfaces::IRotationOffsetProvider>(object.GetComponent<Interfaces::IRotationOffsetProvider>());
    _followPositionProvider = eng::Ref<Interfaces::IFollowPosition>(object.GetComponent<Interfaces::IFollowPosition>());
    _followRotationProvider = eng::Ref<Interfaces::IFollowRotation>(object.GetComponent<Interfaces::IFollowRotation>());
    _positionProvider = eng::Ref<Interfaces::IPositionProvider>(object.GetComponent<Interfaces::IPositionProvider>());
    _rotationProvider = eng::Ref<Interfaces::IRotationProvider>(object.GetComponent<Interfaces::IRotationProvider>());
}

Vector3 CamControllerMethod::GetCameraPosition(float deltaTime) {
    return GetCameraPosition(deltaTime, GetDesiredPosition());
}

Vector3 CamControllerMethod::GetCameraPosition(float deltaTime, Vector3 desiredPosition) {
    // The current position handed to the follow step is that of this method's own object, so
    // progress from one step to the next relies on that object moving with the camera.
    if (auto* follow = _followPositionProvider.Get())
        return follow->GetFollowPosition(GetTransform().Position(), desiredPosition, deltaTime);
    return desiredPosition;
}

Quaternion CamControllerMethod::GetCameraRotation(float deltaTime) {
    Quaternion desired = GetDesiredRotation();
    if (auto* follow = _followRotationProvider.Get())
        return follow->GetFollowRotation(GetTransform().Rotation(), desired, deltaTime);
    return desired;
}

Vector3 CamControllerMethod::GetDesiredPosition() {
    Vector3 offset = Vector3::Zero();
    // The offset provider is asked even when there is no target, in which case its answer is
    // dropped. With a target at (0, 1, 0) and an offset of (0, 2, -5), the result is (0, 3, -5).
    if (auto* provider = _positionOffsetProvider.Get()) offset = provider->GetPositionOffset();
    auto* target = _positionProvider.Get();
    if (!target) return GetTransform().Position();
    return target->GetTargetPosition() + offset;
}

Quaternion CamControllerMethod::GetDesiredRotation() {
    Quaternion offset = Quaternion::Identity();
    if (auto* provider = _rotationOffsetProvider.Get()) offset = provider->GetRotationOffset();
    auto* target = _rotationProvider.Get();
    if (!target) return GetTransform().Rotation();
    // The order of the product matters: with the offset on the right it turns about the target's
    // own axes, while on the left it would turn about the world axes.
    return target->GetTargetRotation() * offset;
}

void CamControllerMethod::GoToDesiredPositionImmediately() {
    GetTransform().SetPosition(GetDesiredPosition());
}

void CamControllerMethod::GoToDesiredRotationImmediately() {
    GetTransform().SetRotation(GetDesiredRotation());
}

void CamControllerMethod::Reflect(eng::TypeBuilder<CamControllerMethod>& type) {
    type.Field("tag", &CamControllerMethod::tag);
}

} // namespace Kestrum::_CameraSystem
