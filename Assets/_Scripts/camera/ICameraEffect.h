#pragma once

namespace Kestrum::_CameraSystem::Interfaces {

/// An effect applied to a camera (declared for effects to come; nothing implements it yet).
class ICameraEffect {
public:
    virtual ~ICameraEffect() = default;
    /// Applies the effect once.
    virtual void ApplyEffect() = 0;
};

} // namespace Kestrum::_CameraSystem::Interfaces
