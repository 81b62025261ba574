#include "core/Bootstrap.h"

eng::Routine Bootstrap::StartUp() {
    // Real time, so a paused game (time scale 0) still finishes starting up.
    co_await eng::WaitRealSeconds{0.3f};
    _done = true;
}
