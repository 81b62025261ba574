#include "utilities/ScaleBump.h"

#include <algorithm>

#include "core/Time.h"
#include "core/Transform.h"
#include "extensions/TransformUtils.h"

namespace Kestrum::_GameStateControl {

void ScaleBump::OnStart() {
    if (bumpOnStart) StartBumping(GetTransform());
}

void ScaleBump::StartBumping(eng::Transform& scaleTransform) {
    StartRoutine(Bump(eng::Ref<eng::Transform>(scaleTransform)));
}

eng::Routine ScaleBump::Bump(eng::Ref<eng::Transform> scaleTransform) {
    float time = 0.0f;
    while (time < bumpTime) {
        time = std::min(time + eng::Time::UnscaledDeltaTime(), bumpTime);
        if (!scaleTransform) co_return;
        Kestrum::_Core::Helpers::TransformUtils::ChangeScale(*scaleTransform, bumpCurve.Evaluate(time / bumpTime));
        co_await eng::NextFrame{};
    }
}

} // namespace Kestrum::_GameStateControl
