#pragma once

#include "camera/CamController.h"
#include "core/SceneObject.h"
#include "input_ui/InputManager.h"
#include "input_ui/Joystick.h"
#include "math/LayerMask.h"
#include "player/Player.h"
#include "player/PlayerAnimations.h"
#include "player/PlayerMovement.h"
#include "player/PlayerSurfaceDetector.h"
#include "render/Camera.h"
#include "support/WalkableSurfaces.h"

namespace eng::testing {

/// A player object with its usual parts and a model child, built inactive and then activated, as a scene file
/// brings it (every part is there before the first creation hook runs).
struct PlayerRig {
    Kestrum::Player* player = nullptr;
    Kestrum::PlayerSurfaceDetector* detector = nullptr;
    Kestrum::PlayerMovement* movement = nullptr;
    Kestrum::PlayerAnimations* animations = nullptr;
    Transform* model = nullptr;

    Transform& Root() const { return player->GetTransform(); }

    static PlayerRig Make(Vector3 position = Vector3::Zero(), Quaternion rotation = Quaternion::Identity()) {
        SceneObject& object = SceneObject::Create("Player");
        object.SetActive(false);
        object.GetTransform().SetPositionAndRotation(position, rotation);
        PlayerRig rig;
        rig.player = &object.AddComponent<Kestrum::Player>();
        rig.detector = &object.AddComponent<Kestrum::PlayerSurfaceDetector>();
        rig.detector->walkableMask = LayerMask::FromLayer(WalkableLayer);
        rig.movement = &object.AddComponent<Kestrum::PlayerMovement>();
        rig.animations = &object.AddComponent<Kestrum::PlayerAnimations>();
        rig.animations->baseSpeed = 1.0f;
        rig.model = &SceneObject::Create("Model", &object.GetTransform()).GetTransform();
        rig.player->playerModel = Ref<Transform>(rig.model);
        object.SetActive(true);
        return rig;
    }
};

/// The scene camera, published by the camera controller on its object, looking along `forward` and left there.
inline Camera& SceneCamera(Vector3 position, Vector3 forward) {
    SceneObject& object = SceneObject::Create("Camera");
    object.SetActive(false);
    object.GetTransform().SetPositionAndRotation(position, Quaternion::LookRotation(forward));
    Camera& camera = object.AddComponent<Camera>();
    object.AddComponent<Kestrum::_CameraSystem::CamControllerMethod>(); // drives nothing: the pose stays
    object.AddComponent<Kestrum::_CameraSystem::CamController>();
    object.SetActive(true);
    return camera;
}

/// The touch input and the joystick it drives (no widgets: the joystick steers without drawing).
inline Kestrum::Joystick& TouchJoystick() {
    SceneObject& object = SceneObject::Create("Input");
    object.AddComponent<Kestrum::_Core::InputManager>();
    return object.AddComponent<Kestrum::Joystick>();
}

} // namespace eng::testing
