#pragma once

#include "core/Behaviour.h"

namespace Kestrum::_CameraSystem {

/// A marker behaviour for scenes that mark a transition between camera methods; it has no fields and does nothing.
class CamTransitionMethod : public eng::Behaviour {};

} // namespace Kestrum::_CameraSystem
