#include "surface/PlayerSurfaceDeformer.h"

#include <vector>

#include "managers/Level.h"

namespace Kestrum {

void PlayerSurfaceDeformer::Init(Level& level) {
    // A paint level's surface is shaped by its painted texture alone: moving its vertices as well would add the
    // painted offset to vertices already on their targets. The deformers are left without a mesh there.
    const bool deforms = !level.IsPaintLevel();
    const std::vector<eng::Vector3> positions = deforms ? level.ReferencePositions() : std::vector<eng::Vector3>();
    if (_baseRadii.size() != deformers.size()) {
        _baseRadii.assign(deformers.size(), 1.0f);
        for (size_t i = 0; i < deformers.size(); ++i)
            if (const SurfaceDeformation::Deformer* deformer = deformers[i].Get()) _baseRadii[i] = deformer->radius;
    }
    for (size_t i = 0; i < deformers.size(); ++i)
        if (SurfaceDeformation::Deformer* deformer = deformers[i].Get()) {
            deformer->radius = _baseRadii[i] * level.ToolScale();
            deformer->SetTargetPositions(deforms ? level.deformableMesh.Get() : nullptr, positions);
            deformer->EnableDeform(true);
        }
}

void PlayerSurfaceDeformer::Reflect(eng::TypeBuilder<PlayerSurfaceDeformer>& type) {
    type.Field("deformers", &PlayerSurfaceDeformer::deformers);
}

} // namespace Kestrum
