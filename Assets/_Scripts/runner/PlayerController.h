#pragma once

#include "framework/Singleton.h"

namespace Kestrum::_Player {

/// Makes the runner player object reachable as PlayerController::I(); no behaviour of its own.
class PlayerController : public Kestrum::_Core::Helpers::Singleton<PlayerController> {};

} // namespace Kestrum::_Player
