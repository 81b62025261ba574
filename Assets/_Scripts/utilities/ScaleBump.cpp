/*
 * Runs the scale change as a routine, one curve sample per frame. OnStart or StartBumping begins
 * it, and a curve without keys stops it before any frame is spent.
 */
#include "utilities/ScaleBump.h"

#include <algorithm>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "extensions/TransformUtils.h"

namespace Kestrum::_GameStateControl {

void ScaleBump::OnStart() {
    if (bumpOnStart) StartBumping(GetTransform());
}

void ScaleBump::StartBumping(eng::Transform& scaleTransform) {
    // An empty curve evaluates to 0 everywhere: the object would shrink to nothing instead of bumping.
    if (bumpCurve.keys.empty()) {
        if (!_warnedNoCurve)
            eng::Log::Warning(GetSceneObject().Path() +
                              " (Kestrum::_GameStateControl::ScaleBump).bumpCurve has no keys; the bump is left out");
        _warnedNoCurve = true;
        return;
    }
    StartRoutine(Bump(eng::Ref<eng::Transform>(scaleTransform)));
}

eng::Routine ScaleBump::Bump(eng::Ref<eng::Transform> scaleTransform) {
    float time = 0.0f;
    // With a bumpTime of zero or less the loop is never entered, so nothing is divided by zero.
    while (time < bumpTime) {
        // The clamp makes the last sample fall exactly on 1: with bumpTime 0.5, 0.49 plus a 0.02
        // step gives 0.5.
        time = std::min(time + eng::Time::UnscaledDeltaTime(), bumpTime);
        if (!scaleTransform) co_return;
        Kestrum::_Core::Helpers::TransformUtils::ChangeScale(*scaleTransform, bumpCurve.Evaluate(time / bumpTime));
        co_await eng::NextFrame{};
    }
}

} // namespace Kestrum::_GameStateControl
