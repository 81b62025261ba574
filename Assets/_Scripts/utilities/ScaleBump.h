#pragma once

#include "animation/AnimationCurve.h"
#include "core/Behaviour.h"
#include "core/Routine.h"
#include "data/TypeRegistry.h"

namespace eng {
class Transform;
}

namespace Kestrum::_GameStateControl {

/// Bumps a transform's uniform scale along a curve over a time, in real time (it runs while the game is paused).
/// Without keys on the curve it warns once and leaves the scale alone.
class ScaleBump : public eng::Behaviour {
public:
    void OnStart() override;

    static void Reflect(eng::TypeBuilder<ScaleBump>& type) {
        type.Field("bumpTime", &ScaleBump::bumpTime)
            .Field("bumpCurve", &ScaleBump::bumpCurve)
            .Field("bumpOnStart", &ScaleBump::bumpOnStart);
    }

private:
    /// Starts a bump on `scaleTransform` (for editor tooling and later game code).
    void StartBumping(eng::Transform& scaleTransform);
    eng::Routine Bump(eng::Ref<eng::Transform> scaleTransform);

    float bumpTime = 0.0f;
    eng::AnimationCurve bumpCurve;
    bool bumpOnStart = false;
    bool _warnedNoCurve = false;
};

} // namespace Kestrum::_GameStateControl
