#include "surface/PlayerSurfaceDeformer.h"

#include <vector>

#include "managers/Level.h"

namespace Kestrum {

void PlayerSurfaceDeformer::Init(Level& level) {
    // A paint level's surface is shaped by its painted texture alone: moving its vertices as well would add the
    // painted offset to vertices already on their targets. The deformers are left without a mesh there.
    const bool deforms = !level.IsPaintLevel();
    const std::vector<eng::Vector3> positions = deforms ? level.ReferencePositions() : std::vector<eng::Vector3>();
    for (const auto& entry : deformers)
        if (SurfaceDeformation::Deformer* deformer = entry.Get()) {
            deformer->SetTargetPositions(deforms ? level.deformableMesh.Get() : nullptr, positions);
            deformer->EnableDeform(true);
        }
}

void PlayerSurfaceDeformer::Reflect(eng::TypeBuilder<PlayerSurfaceDeformer>& type) {
    type.Field("deformers", &PlayerSurfaceDeformer::deformers);
}

} // namespace Kestrum
