#pragma once

#include "core/Behaviour.h"

namespace Kestrum::_CameraSystem {

/// A marker behaviour for scenes that group camera restrictions; it has no fields and does nothing.
class CamControllerRestrictions : public eng::Behaviour {};

} // namespace Kestrum::_CameraSystem
