#pragma once

#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "surface/DeformableMesh.h"
#include "surface/ProgressHandler.h"

namespace SurfaceDeformation {

/// Progress of a deformation level: every physics step, the share of the mesh's vertices that have been moved,
/// with paint started while the share grows and paint ended otherwise.
class DeformerProgressHandler : public Kestrum::ProgressHandler {
public:
    /// The mesh whose moved flags are counted.
    eng::Ref<DeformableMesh> deformableMesh;

    /// The share of moved vertices (0 to 1; 0 without a mesh or vertices); raises paint started when it grew since
    /// the previous call, paint ended otherwise.
    float CheckProgress();
    /// Measures and reports the scaled progress.
    void OnFixedUpdate() override;

    static void Reflect(eng::TypeBuilder<DeformerProgressHandler>& type);

private:
    int CountPaintedVerts() const;

    float _prevProgress = 0.0f;
    bool _warnedNoMesh = false;
};

} // namespace SurfaceDeformation
