#pragma once

namespace Kestrum {

/// The HUD widgets the UI manager shows and hides.
enum class UIELement {
    StartButton = 0,
    NextLevelButton = 1,
};

} // namespace Kestrum
