/*
 * Hashes the parameter names at compile time; their spelling must match the parameters in the
 * animator's controller.
 */
#pragma once

#include "animation/Animator.h"

namespace Kestrum::_Player {

/// The runner animator's parameter identifiers.
struct PlayerAnimationHashes {
    static constexpr int VerSpeed = eng::Animator::StringToHash("verSpeed");
    static constexpr int HorSpeed = eng::Animator::StringToHash("horSpeed");
    static constexpr int AnimSpeed = eng::Animator::StringToHash("animSpeed");
};

} // namespace Kestrum::_Player
