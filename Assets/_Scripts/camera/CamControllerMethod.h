#pragma once

#include <string>

#include "camera/IFollowPosition.h"
#include "camera/IFollowRotation.h"
#include "camera/IPositionOffsetProvider.h"
#include "camera/IPositionProvider.h"
#include "camera/IRotationOffsetProvider.h"
#include "camera/IRotationProvider.h"
#include "core/Behaviour.h"
#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

namespace Kestrum::_CameraSystem {

/// One way of placing the camera, composed from the provider components on its own scene object: where it aims,
/// the offsets it keeps and the pace of its follow strategies. It does no work of its own; the camera controller
/// asks it for a pose on every drive step.
class CamControllerMethod : public eng::Behaviour {
public:
    /// The name by which the controller's tag search and the camera manager find this method.
    std::string tag;

    /// The method's position in the controller's list, set by Initialize.
    int Index() const { return _index; }

    /// Sets Index and looks up the six providers on this object (each the first component of its interface).
    void Initialize(int index);

    /// The position for this drive step: the desired position brought closer by the follow strategy, or the
    /// desired position itself without one.
    eng::Vector3 GetCameraPosition(float deltaTime);
    /// The same, from a desired position the caller has already worked out (the controller passes it through its
    /// position handlers first).
    eng::Vector3 GetCameraPosition(float deltaTime, eng::Vector3 desiredPosition);
    /// The rotation for this drive step: the desired rotation brought closer by the follow strategy, or the
    /// desired rotation itself without one.
    eng::Quaternion GetCameraRotation(float deltaTime);

    /// The position the method aims at: the target position plus the position offset. Without a position
    /// provider, this object's own position (the camera stays).
    eng::Vector3 GetDesiredPosition();
    /// The rotation the method aims at: the target rotation times the rotation offset. Without a rotation
    /// provider, this object's own rotation (the camera stays).
    eng::Quaternion GetDesiredRotation();

    /// Puts this method's own scene object at its desired position at once.
    void GoToDesiredPositionImmediately();
    /// Turns this method's own scene object to its desired rotation at once.
    void GoToDesiredRotationImmediately();

    /// Whether Initialize found a position provider (driving the position needs one).
    bool HasPositionProvider() const { return static_cast<bool>(_positionProvider); }
    /// Whether Initialize found a rotation provider (driving the rotation needs one).
    bool HasRotationProvider() const { return static_cast<bool>(_rotationProvider); }

    static void Reflect(eng::TypeBuilder<CamControllerMethod>& type);

private:
    int _index = 0;
    eng::Ref<Interfaces::IPositionOffsetProvider> _positionOffsetProvider;
    eng::Ref<Interfaces::IRotationOffsetProvider> _rotationOffsetProvider;
    eng::Ref<Interfaces::IFollowPosition> _followPositionProvider;
    eng::Ref<Interfaces::IFollowRotation> _followRotationProvider;
    eng::Ref<Interfaces::IPositionProvider> _positionProvider;
    eng::Ref<Interfaces::IRotationProvider> _rotationProvider;
};

} // namespace Kestrum::_CameraSystem
