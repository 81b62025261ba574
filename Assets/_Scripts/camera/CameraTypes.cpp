/*
 * Registers the camera components with the engine's type registry, each under its full name and
 * with a one-line description. The registrations run from the controller and its methods through
 * the position, position offset, rotation and rotation offset providers to the follow strategies,
 * the shake effect and the position restrictions. That is roughly the path of a camera pose: a
 * target, an offset from it, then a pace of approach. One call also installs a reset handler, so
 * running the function again would hand the frame loop another one.
 */
#include "GameTypes.h"
#include "camera/CamCameraAxis.h"
#include "camera/CamCameraShake.h"
#include "camera/CamClampRotationAngle.h"
#include "camera/CamController.h"
#include "camera/CamControllerMethod.h"
#include "camera/CamControllerRestrictions.h"
#include "camera/CamCustomPositionOffset.h"
#include "camera/CamCustomPositionOffsetRelativeToTarget.h"
#include "camera/CamCustomRotationOffset.h"
#include "camera/CamFollowRigidly.h"
#include "camera/CamFollowSmoothly.h"
#include "camera/CamFollowWithCurve.h"
#include "camera/CamFollowWithSpeedLimit.h"
#include "camera/CamGetCenterOfGravity.h"
#include "camera/CamGetCenterOfPositions.h"
#include "camera/CamGetPosition.h"
#include "camera/CamGetPositionInBetweenTwo.h"
#include "camera/CamGetRotation.h"
#include "camera/CamLimitDistanceFromTarget.h"
#include "camera/CamLookAtTarget.h"
#include "camera/CamRotateSmoothly.h"
#include "camera/CamRotationOffsetRelativeToTarget.h"
#include "camera/CamStartPositionOffsetFromTarget.h"
#include "camera/CamStartPositionOffsetRelativeToTarget.h"
#include "camera/CamStartRotationOffsetRelativeToTarget.h"
#include "camera/CamTransitionMethod.h"
#include "camera/CameraManager.h"
#include "core/FrameLoop.h"
#include "data/TypeRegistry.h"

namespace Vanto {

// The registered names are plain strings, so renaming a class does not change them; a rename has
// to be made in both places.
void RegisterCameraTypes() {
    using namespace Kestrum::_CameraSystem;
    // The parts it is composed from follow the provider interfaces: a position offset is added to
    // the target position, and a rotation offset is multiplied onto the right of the target
    // rotation.
    eng::TypeRegistry::Register<CamControllerMethod>(
        "Kestrum::_CameraSystem::CamControllerMethod",
        "One way of placing the camera, composed from the provider components on its own object.");
    // CameraManager, registered below, reaches this type through CamController::I() and picks the
    // active method by its tag name.
    eng::TypeRegistry::Register<CamController>(
        "Kestrum::_CameraSystem::CamController",
        "Drives the camera toward the pose of the active camera method, in the update phase chosen on it.");
    eng::TypeRegistry::Register<CamControllerRestrictions>(
        "Kestrum::_CameraSystem::CamControllerRestrictions",
        "A marker behaviour for scenes that group camera restrictions; it has no fields and does nothing.");
    // The class body is empty and declares no Reflect of its own, so there are no fields to list
    // here.
    eng::TypeRegistry::Register<CamTransitionMethod>("Kestrum::_CameraSystem::CamTransitionMethod",
                                                     "A marker behaviour for scenes that mark a transition between "
                                                     "camera methods; it has no fields and does nothing.");
    // This class lives in Kestrum itself, which the using directive above does not cover, so it
    // needs the qualified name.
    eng::TypeRegistry::Register<Kestrum::CameraManager>(
        "Kestrum::CameraManager", "Maps the game's two camera situations onto the controller's methods by tag name.");

    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamGetPosition>(
        "Kestrum::_CameraSystem::CamGetPosition",
        "Aims the camera at one target of a list; buttons and scripts step through the list.");
    // For targets at x = 0 and x = 10 the plain average is x = 5, however heavy they are.
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamGetCenterOfPositions>(
        "Kestrum::_CameraSystem::CamGetCenterOfPositions",
        "Aims the camera at the plain average of several targets' positions.");
    // With masses 1 and 3 on targets at x = 0 and x = 10, the weighted centre is (0 * 1 + 10 * 3)
    // / 4 = 7.5.
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamGetCenterOfGravity>(
        "Kestrum::_CameraSystem::CamGetCenterOfGravity",
        "Aims the camera at the mass-weighted centre of several targets.");
    // With a set distance of 4 and targets at x = 0 and x = 10, the point lies no further along
    // than x = 4.
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamGetPositionInBetweenTwo>(
        "Kestrum::_CameraSystem::CamGetPositionInBetweenTwo",
        "Aims the camera at a point from a first target toward a second, at most a set distance from the first.");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamCustomPositionOffset>(
        "Kestrum::_CameraSystem::CamCustomPositionOffset",
        "Keeps the camera at a fixed world-space offset from its target position.");
    // Unlike its neighbours this type sits directly in Kestrum, and its registered name has no
    // _CameraSystem part. An offset 5 long becomes 10 for a target scaled by 2, where the
    // world-space offset above stays 5.
    eng::TypeRegistry::Register<Kestrum::CamCustomPositionOffsetRelativeToTarget>(
        "Kestrum::CamCustomPositionOffsetRelativeToTarget",
        "Keeps the camera at an offset given in a target's own axes, so it turns and grows with the target.");
    // The offset comes from the scene's layout at the first frame, so moving the target or the
    // camera in the scene changes it.
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamStartPositionOffsetFromTarget>(
        "Kestrum::_CameraSystem::CamStartPositionOffsetFromTarget",
        "Keeps the world-space offset to a target that the scene set up at the first frame.");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamStartPositionOffsetRelativeToTarget>(
        "Kestrum::_CameraSystem::CamStartPositionOffsetRelativeToTarget",
        "Keeps the offset to a target set up at the first frame, in the target's own axes and scale.");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamGetRotation>("Kestrum::_CameraSystem::CamGetRotation",
                                                                        "Aims the camera at a target's own rotation.");
    // The result depends on where the looking object stands, so a position has to be settled
    // before this rotation is asked for, as CameraManager::SettleCam does.
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamLookAtTarget>(
        "Kestrum::_CameraSystem::CamLookAtTarget",
        "Turns the camera to look from this object at a target, level unless tilting is allowed.");
    // Turning within the target rotation means that a yaw goes about that rotation's own up axis,
    // not the world's.
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamCustomRotationOffset>(
        "Kestrum::_CameraSystem::CamCustomRotationOffset",
        "Turns the camera within its target rotation by fixed Euler angles.");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamRotationOffsetRelativeToTarget>(
        "Kestrum::_CameraSystem::CamRotationOffsetRelativeToTarget",
        "Keeps the turn toward the target position that the scene set up at the first frame.");
    // Only the two forward directions enter the captured turn, so a difference in roll between
    // target and camera is not kept. The turn is taken once in OnStart and returned unchanged
    // afterwards.
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamStartRotationOffsetRelativeToTarget>(
        "Kestrum::_CameraSystem::CamStartRotationOffsetRelativeToTarget",
        "Keeps the turn between a target's forward and the camera's that the scene set up at the first frame.");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamFollowRigidly>(
        "Kestrum::_CameraSystem::CamFollowRigidly", "Puts the camera on its desired position at every step.");
    // With a share of one half, 8 units of remaining distance become 4, then 2, then 1.
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamFollowSmoothly>(
        "Kestrum::_CameraSystem::CamFollowSmoothly",
        "Covers a share of the remaining distance at every step, so the camera slows as it arrives.");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamFollowWithCurve>(
        "Kestrum::_CameraSystem::CamFollowWithCurve",
        "Moves the camera at a speed that a curve sets from how far it still has to go.");
    // At a limit of 5 units per second, a step of 0.02 s moves the camera by at most 0.1 units.
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamFollowWithSpeedLimit>(
        "Kestrum::_CameraSystem::CamFollowWithSpeedLimit",
        "Moves the camera toward its desired position at no more than a set speed.");
    eng::TypeRegistry::Register<Kestrum::_CameraSystem::CamRotateSmoothly>(
        "Kestrum::_CameraSystem::CamRotateSmoothly",
        "Turns the camera toward its desired rotation at a speed that eases off as the two come close.");

    // Real time keeps the shake running and ending even while the time scale is 0.
    eng::TypeRegistry::Register<CameraEffects::CamCameraShake>(
        "Kestrum::_CameraSystem::CameraEffects::CamCameraShake",
        "Shakes a camera transform by random local positions, in real time, and puts it back when the shake ends.");
    // The constant-shake switch is shared by every instance; a fresh engine starts with it off.
    eng::FrameLoop::AddResetHandler([] { CameraEffects::CamCameraShake::StopConstantShake(); });

    eng::TypeRegistry::Register<CamCameraAxis>("Kestrum::_CameraSystem::CamCameraAxis",
                                               "Keeps the camera's desired position within per-axis world bounds.");
    // Despite its name it limits no angle: it carries the same kind of bounds as CamCameraAxis,
    // and CameraAxisLimits holds the rule for both.
    eng::TypeRegistry::Register<CamClampRotationAngle>("Kestrum::_CameraSystem::CamClampRotationAngle",
                                                       "Keeps the camera's desired position within per-axis world "
                                                       "bounds (it clamps the position, as CamCameraAxis does).");
    // With a radius of 5, a desired position 10 units from the target is brought back to within 5
    // of it.
    eng::TypeRegistry::Register<CamLimitDistanceFromTarget>(
        "Kestrum::_CameraSystem::CamLimitDistanceFromTarget",
        "Keeps the camera's desired position within a sphere around a target object.");
}

} // namespace Vanto
