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
    TypeRegistry::Register<PaintableModel>(
        "PaintableModel", "Makes the mesh of the MeshFilter on the same object paintable by brush strokes.");
    TypeRegistry::Register<PaintableTexture>("PaintableTexture",
                                             "The float RGBA texture a model is painted into, put into the own "
                                             "material of the renderer on the same object.");
    TypeRegistry::Register<SphereBrush>(
        "SphereBrush",
        "A sphere brush: each hit paints its colour into the target texture wherever the model lies within `radius`.");
    // The kit keeps no state outside its components (their targets and trees go with them), so a reset has
    // nothing of its own to clear.
}

} // namespace eng
