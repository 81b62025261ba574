/*
 * Shakes run as routines that overwrite the camera's local position once a frame and, at their
 * end, restore the rest position they read when they began. The shakes share a running count and
 * the rest position of the first one, so that a deactivation can undo overlapping shakes in one
 * step. Timed shakes end by elapsed unscaled time, constant ones once a static flag is cleared.
 */
#include "camera/CamCameraShake.h"

#include "camera/CameraWarnings.h"
#include "core/Random.h"
#include "core/Time.h"

namespace Kestrum::_CameraSystem::CameraEffects {

void CamCameraShake::Shake() {
    Shake(duration, magnitude);
}

void CamCameraShake::Shake(float durationNew, float magnitudeNew) {
    if (!HasCameraTransform()) return;
    StartRoutine(TimedShakeRoutine(durationNew, magnitudeNew));
}

void CamCameraShake::ConstantShake() {
    if (!HasCameraTransform()) return;
    StartRoutine(ConstantShakeRoutine(constantShakeMagnitude));
}

// Only the shake that raises the count from 0 to 1 stores its rest position, because a later one
// may read a position that is already displaced.
void CamCameraShake::Began(const eng::Vector3& rest) {
    if (_running++ == 0) _firstRest = rest;
}

void CamCameraShake::Ended() {
    if (_running > 0) --_running;
}

void CamCameraShake::OnDisable() {
    // The routines stop with the object, before their own ends could put the camera back: it goes back here, to
    // where it was before the first of them began.
    if (_running == 0) return;
    // Stopped routines do not reach Ended, so the count is reset here; otherwise the next shake
    // would not record a new first rest.
    _running = 0;
    if (eng::Transform* shaken = cameraTransform.Get()) shaken->SetLocalPosition(_firstRest);
}

eng::Routine CamCameraShake::TimedShakeRoutine(float durationNew, float magnitudeNew) {
    eng::Vector3 rest = cameraTransform->LocalPosition();
    Began(rest);
    float time = 0.0f;
    while (time < durationNew) {
        // The transform may be destroyed during the wait between frames, so the reference is
        // tested again before it is written through.
        if (!cameraTransform) {
            Ended();
            co_return;
        }
        AlterCameraPosition(magnitudeNew);
        // With a duration of 0.5 and frames of 0.2 s, shaken positions are written at times 0, 0.2
        // and 0.4, and the loop ends at 0.6. A duration of zero writes none.
        time += eng::Time::UnscaledDeltaTime();
        co_await eng::NextFrame{};
    }
    Ended();
    if (eng::Transform* shaken = cameraTransform.Get()) shaken->SetLocalPosition(rest);
}

eng::Routine CamCameraShake::ConstantShakeRoutine(float magnitudeNew) {
    constantShake = true;
    eng::Vector3 rest = cameraTransform->LocalPosition();
    Began(rest);
    while (constantShake) {
        if (!cameraTransform) {
            Ended();
            co_return;
        }
        AlterCameraPosition(magnitudeNew);
        co_await eng::NextFrame{};
    }
    Ended();
    if (eng::Transform* shaken = cameraTransform.Get()) shaken->SetLocalPosition(rest);
}

void CamCameraShake::AlterCameraPosition(float magnitudeNew) {
    // Drawn one by one: the order x, y, z is part of what a seeded run reproduces.
    float x = eng::Random::Range(-1.0f, 1.0f);
    float y = eng::Random::Range(-1.0f, 1.0f);
    float z = eng::Random::Range(-1.0f, 1.0f);
    cameraTransform->SetLocalPosition({x * magnitudeNew, y * magnitudeNew, z * magnitudeNew});
}

bool CamCameraShake::HasCameraTransform() {
    if (cameraTransform) return true;
    CameraWarnings::Once(_reportedNoTransform, *this, "CamCameraShake", "has no camera transform to shake");
    return false;
}

void CamCameraShake::Reflect(eng::TypeBuilder<CamCameraShake>& type) {
    type.Field("duration", &CamCameraShake::duration)
        .Field("magnitude", &CamCameraShake::magnitude)
        .Field("cameraTransform", &CamCameraShake::cameraTransform)
        .Field("constantShakeMagnitude", &CamCameraShake::constantShakeMagnitude);
}

} // namespace Kestrum::_CameraSystem::CameraEffects
