/*
 * Hooks the commit and reset of all input state into the frame loop.
 */
#include "input/InputModule.h"

#include "core/FrameLoop.h"
#include "input/Input.h"
#include "input/SdlInput.h"
#include "input/SyntheticInput.h"
#include "input/Touches.h"

namespace eng {

void InstallInputModule() {
    // A second set of handlers would run Input::Commit twice a frame, and the second run would
    // clear the down and up flags just set.
    static bool installed = false;
    if (installed) return;
    installed = true;
    FrameLoop::AddPhaseHandler(FramePhase::Input, [](float) {
        Input::Commit();
        Touches::Commit();
        SyntheticInput::AfterCommit();
    });
    FrameLoop::AddResetHandler([] {
        Input::Reset();
        Touches::Reset();
        SyntheticInput::Reset();
        SdlInput::Reset();
    });
}

} // namespace eng
