#pragma once

#include "core/Object.h"
#include "core/Routine.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"
#include "framework/Singleton.h"

namespace Kestrum::_CameraSystem::CameraEffects {

/// Shakes a camera transform by writing random local positions to it frame after frame, and puts it back where
/// it was when the shake ends. Timed shakes count real time, so they run and end on time with the game frozen.
/// Several shakes may run at once; the last to run in a frame sets that frame's position. Deactivated mid-shake,
/// it puts the camera back where it was before the first running shake began.
class CamCameraShake : public Kestrum::_Core::Helpers::Singleton<CamCameraShake> {
public:
    /// Starts a timed shake with the scene's duration and magnitude.
    void Shake();
    /// Starts a timed shake of `durationNew` real seconds, at most `magnitudeNew` from the parent's origin per axis.
    void Shake(float durationNew, float magnitudeNew);
    /// Starts a shake with the scene's constant magnitude that lasts until StopConstantShake.
    void ConstantShake();
    /// Ends every running constant shake at its next step; each puts back the position it found.
    static void StopConstantShake() { constantShake = false; }

    void OnDisable() override;

    static void Reflect(eng::TypeBuilder<CamCameraShake>& type);

private:
    void Began(const eng::Vector3& rest);
    void Ended();

    eng::Routine TimedShakeRoutine(float durationNew, float magnitudeNew);
    eng::Routine ConstantShakeRoutine(float magnitudeNew);
    void AlterCameraPosition(float magnitudeNew);
    bool HasCameraTransform();

    float duration = 0.0f;
    float magnitude = 0.0f;
    eng::Ref<eng::Transform> cameraTransform;
    float constantShakeMagnitude = 0.0f;
    static inline bool constantShake = false;
    bool _reportedNoTransform = false;
    // Shakes running now, and where the camera was when the first of them began.
    int _running = 0;
    eng::Vector3 _firstRest;
};

} // namespace Kestrum::_CameraSystem::CameraEffects
