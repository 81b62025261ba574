#pragma once

#include <vector>

#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"
#include "math/Vector3.h"
#include "render/GizmoSource.h"
#include "surface/DeformableMesh.h"

namespace SurfaceDeformation {

/// Carried by the player: every physics step pushes the vertices of its mesh within `radius` of it onto the
/// nearest of the level's reference points, as they stood when the level was handed over.
class Deformer : public eng::Behaviour, public eng::GizmoSource {
public:
    /// The mesh pushed each physics step (set by SetTarget).
    eng::Ref<DeformableMesh> meshToDeform;
    /// Radius of the deforming sphere in world units.
    float radius = 1.0f;

    /// Switches the per-step work on or off.
    void EnableDeform(bool enable) { _isEnabled = enable; }
    /// Whether the per-step work is on.
    bool IsDeformEnabled() const { return _isEnabled; }
    /// Points the deformer at `deformableMesh` and takes a snapshot of the reference points' world positions,
    /// in order (a missing point is left out).
    void SetTarget(DeformableMesh* deformableMesh, const std::vector<eng::Ref<eng::Transform>>& referencePoints);
    /// Points the deformer at `deformableMesh` with `positions` (world space) as the reference positions.
    void SetTargetPositions(DeformableMesh* deformableMesh, std::vector<eng::Vector3> positions);
    /// The captured world positions of the reference points.
    const std::vector<eng::Vector3>& ReferencePositions() const { return referencePositions; }

    /// Deforms the mesh around the deformer while it is on and has a live mesh and targets.
    void OnFixedUpdate() override;
    /// The sphere the deformer reaches, in blue, while the debug-line overlay is on.
    void DrawGizmos() override;

    static void Reflect(eng::TypeBuilder<Deformer>& type);

private:
    bool _isEnabled = true;
    std::vector<eng::Vector3> referencePositions;
    // Names this snapshot of referencePositions to the mesh, which then need not compare them every step.
    uint64_t _targetsKey = 0;
    bool _warnedNoTargets = false;
};

} // namespace SurfaceDeformation
