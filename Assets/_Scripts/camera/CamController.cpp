/*
 * Moves the scene object it sits on to the pose computed by one active camera method. Creation
 * collects and numbers the methods; after that, the update hook picked by updateMethod calls
 * Drive. Drive takes the method's desired position, runs it through the OnGetTargetPosition
 * handlers, then lets the method's follow step turn it into the position written. Rotation goes
 * from the method to the transform with no handlers between. Next and previous switching count
 * from the indices given in InitializeMethods, so the list and those numbers must stay in step.
 */
#include "camera/CamController.h"

#include <algorithm>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Transform.h"

namespace Kestrum::_CameraSystem {

using Kestrum::_Core::Helpers::UpdateMethod;

namespace {

// The object itself first, then its descendants depth first in child order; inactive branches are skipped. The
// own flags are read because the creation hooks of a tree run before its children are marked active.
void CollectMethods(eng::SceneObject& object, std::vector<eng::Ref<CamControllerMethod>>& out) {
    if (!object.ActiveSelf()) return;
    for (CamControllerMethod* method : object.GetComponents<CamControllerMethod>())
        out.emplace_back(method);
    for (eng::Transform* child : object.GetTransform().Children())
        CollectMethods(child->GetSceneObject(), out);
}

} // namespace

void CamController::OnCreate() {
    Singleton<CamController>::OnCreate();
    // A duplicate is on its way out: publishing its camera would hand the scene a camera nothing drives.
    if (!IsTheInstance()) return;
    _mainCamera = eng::Ref<eng::Camera>(GetComponent<eng::Camera>());
    // A list filled in the scene is kept as it is, so its order decides the indices; only an empty
    // one is filled from the object tree.
    if (cameraControllerMethods.empty()) CollectMethods(GetSceneObject(), cameraControllerMethods);
    InitializeMethods();
}

void CamController::OnUpdate() {
    if (updateMethod == UpdateMethod::Update) Drive(eng::Time::DeltaTime());
}

void CamController::OnFixedUpdate() {
    if (updateMethod == UpdateMethod::FixedUpdate) Drive(eng::Time::FixedDeltaTime());
}

void CamController::OnLateUpdate() {
    if (updateMethod == UpdateMethod::LateUpdate) Drive(eng::Time::DeltaTime());
}

void CamController::InitializeMethods() {
    _reportedNoMethod = false;
    _reportedNoPositionProvider.clear();
    _reportedNoRotationProvider.clear();
    // Sized to the whole list first, so that slot i belongs to method i even when an entry is null
    // and leaves its slot empty.
    _methodTags.assign(cameraControllerMethods.size(), std::string());
    for (size_t i = 0; i < cameraControllerMethods.size(); ++i)
        if (CamControllerMethod* method = cameraControllerMethods[i].Get()) {
            method->Initialize(static_cast<int>(i));
            _methodTags[i] = method->tag;
        }
    _activeMethod = cameraControllerMethods.empty() ? eng::Ref<CamControllerMethod>() : cameraControllerMethods[0];
    // An empty list and a null first entry both end up here. Setting the flag keeps Drive from
    // logging a second error for the same state.
    if (!_activeMethod) {
        _reportedNoMethod = true;
        eng::Log::Error(GetSceneObject().Path() + ": the camera controller has no camera method; the camera stays "
                                                  "where it is");
    }
}

void CamController::SwitchMethod(int index) {
    if (cameraControllerMethods.empty()) return;
    int last = static_cast<int>(cameraControllerMethods.size()) - 1;
    // With three methods, index -1 gives 0 and index 7 gives 2. The empty list has to be turned
    // away earlier, because std::clamp needs a low bound no greater than the high one.
    _activeMethod = cameraControllerMethods[static_cast<size_t>(std::clamp(index, 0, last))];
}

void CamController::SwitchMethod(const std::string& tag) {
    for (size_t i = 0; i < cameraControllerMethods.size(); ++i) {
        CamControllerMethod* m = cameraControllerMethods[i].Get();
        // A destroyed entry is compared by the tag it had when the methods were set up: when it was the first
        // match, the switch finds no method, and the active one stays.
        const std::string* had = i < _methodTags.size() ? &_methodTags[i] : nullptr;
        // A live entry is matched by its present tag, which may have changed since setup; only a
        // null one falls back to the stored tag.
        if (m ? m->tag != tag : (!had || *had != tag)) continue;
        if (m) _activeMethod = cameraControllerMethods[i];
        return;
    }
}

void CamController::NextMethod() {
    int count = static_cast<int>(cameraControllerMethods.size());
    if (count == 0 || !_activeMethod) return;
    SwitchMethod((_activeMethod->Index() + 1) % count);
}

void CamController::PreviousMethod() {
    int count = static_cast<int>(cameraControllerMethods.size());
    if (count == 0 || !_activeMethod) return;
    // Adding count keeps the left side of % from going negative: from index 0 of three methods, (0
    // + 3 - 1) % 3 gives 2, while (0 - 1) % 3 is -1 in C++ and would be clamped to 0.
    SwitchMethod((_activeMethod->Index() + count - 1) % count);
}

void CamController::GoToDesiredPositionImmediately() {
    CamControllerMethod* method = _activeMethod.Get();
    if (!method || !CanDrivePosition(*method)) return;
    // The method's follow step is left out here, so the camera lands on the handlers' result
    // without any smoothing.
    GetTransform().SetPosition(OnGetTargetPosition.Apply(method->GetDesiredPosition()));
}

void CamController::GoToDesiredRotationImmediately() {
    CamControllerMethod* method = _activeMethod.Get();
    if (!method || !CanDriveRotation(*method)) return;
    GetTransform().SetRotation(method->GetDesiredRotation());
}

void CamController::Drive(float deltaTime) {
    if (!canMove || isCameraMovementOverriden) return;
    // Leaving before the method is looked up means that a controller set to drive nothing does not
    // report a missing method.
    if (!updatePosition && !updateRotation) return;
    CamControllerMethod* method = _activeMethod.Get();
    if (!method) {
        if (!_reportedNoMethod) {
            _reportedNoMethod = true;
            eng::Log::Error(GetSceneObject().Path() +
                            ": the camera controller's active camera method is gone; the camera stays where it is");
        }
        return;
    }
    if (updatePosition && CanDrivePosition(*method)) {
        eng::Vector3 desired = OnGetTargetPosition.Apply(method->GetDesiredPosition());
        GetTransform().SetPosition(method->GetCameraPosition(deltaTime, desired));
    }
    if (updateRotation && CanDriveRotation(*method)) GetTransform().SetRotation(method->GetCameraRotation(deltaTime));
}

// Returns true the first time a method is seen and records it, so each method gets one error per
// list until InitializeMethods empties the lists.
bool CamController::FirstReport(std::vector<eng::Ref<CamControllerMethod>>& reported, CamControllerMethod& method) {
    for (const auto& r : reported)
        if (r.Is(&method)) return false;
    reported.emplace_back(&method);
    return true;
}

// Without a provider the method would answer with its own object's position. That object may be a
// child of the controller's, so using the answer could move the camera instead of leaving it in
// place.
bool CamController::CanDrivePosition(CamControllerMethod& method) {
    if (method.HasPositionProvider()) return true;
    if (FirstReport(_reportedNoPositionProvider, method))
        eng::Log::Error(method.GetSceneObject().Path() +
                        ": the camera method has no position provider; the camera's position stays where it is");
    return false;
}

bool CamController::CanDriveRotation(CamControllerMethod& method) {
    if (method.HasRotationProvider()) return true;
    if (FirstReport(_reportedNoRotationProvider, method))
        eng::Log::Error(method.GetSceneObject().Path() +
                        ": the camera method has no rotation provider; the camera's rotation stays where it is");
    return false;
}

void CamController::Reflect(eng::TypeBuilder<CamController>& type) {
    type.Field("updateMethod", &CamController::updateMethod)
        .Field("updatePosition", &CamController::updatePosition)
        .Field("updateRotation", &CamController::updateRotation)
        .Field("cameraControllerMethods", &CamController::cameraControllerMethods)
        .Field("isCameraMovementOverriden", &CamController::isCameraMovementOverriden)
        .Field("canMove", &CamController::canMove)
        .Field("positionOffset", &CamController::positionOffset)
        .Field("rotationOffset", &CamController::rotationOffset);
}

} // namespace Kestrum::_CameraSystem
