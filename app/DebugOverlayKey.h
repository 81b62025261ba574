#pragma once

namespace app {

/// Switches the debug-line overlay on or off when F3 went down this frame. It is the app's own key, apart from
/// the game's developer keys, so a player never turns gizmos on by accident.
void ToggleDebugOverlayOnKey();

} // namespace app
