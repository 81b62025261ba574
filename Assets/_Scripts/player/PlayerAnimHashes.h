#pragma once

#include "animation/Animator.h"

namespace Kestrum {

/// The animation-controller parameter identifiers of the player's running animation.
struct PlayerAnimHashes {
    /// Bool parameter "IsRunning".
    static constexpr int IsRunning = eng::Animator::StringToHash("IsRunning");
    /// Float parameter "RunSpeed".
    static constexpr int RunSpeed = eng::Animator::StringToHash("RunSpeed");
};

} // namespace Kestrum
