#include "GameTypes.h"
#include "core/FrameLoop.h"
#include "framework/VantoBehaviour.h"

namespace Vanto {

void RegisterFrameworkTypes() {
    // An engine reset frees objects without their destroy hooks in some paths; the registry must not carry
    // their handles into the next run.
    eng::FrameLoop::AddResetHandler([] { VantoBehaviour::DropStaleEntries(); });
}

} // namespace Vanto
