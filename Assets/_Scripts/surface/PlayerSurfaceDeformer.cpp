#include "surface/PlayerSurfaceDeformer.h"

#include "managers/Level.h"

namespace Kestrum {

void PlayerSurfaceDeformer::Init(Level& level) {
    for (const auto& entry : deformers)
        if (SurfaceDeformation::Deformer* deformer = entry.Get()) {
            deformer->SetTarget(level.deformableMesh.Get(), level.referencePoints);
            deformer->EnableDeform(true);
        }
}

void PlayerSurfaceDeformer::Reflect(eng::TypeBuilder<PlayerSurfaceDeformer>& type) {
    type.Field("deformers", &PlayerSurfaceDeformer::deformers);
}

} // namespace Kestrum
