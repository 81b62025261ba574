#include "paint/PaintModule.h"

#include "data/TypeRegistry.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"
#include "paint/SphereBrush.h"

namespace eng {

void InstallPaintModule() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    TypeRegistry::Register<PaintableModel>("PaintableModel");
    TypeRegistry::Register<PaintableTexture>("PaintableTexture");
    TypeRegistry::Register<SphereBrush>("SphereBrush");
    // The kit keeps no state outside its components (their targets and trees go with them), so a reset has
    // nothing of its own to clear.
}

} // namespace eng
