/*
 * Flips the debug-line overlay when polled in the frame F3 goes down.
 */
#include "DebugOverlayKey.h"

#include "input/Input.h"
#include "input/KeyCode.h"
#include "render/DebugDraw.h"

namespace app {

void ToggleDebugOverlayOnKey() {
    if (eng::Input::GetKeyDown(eng::KeyCode::F3)) eng::DebugDraw::Toggle();
}

} // namespace app
