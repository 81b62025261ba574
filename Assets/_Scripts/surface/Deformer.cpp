#include "surface/Deformer.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "math/Color.h"
#include "render/DebugDraw.h"

namespace SurfaceDeformation {

void Deformer::SetTarget(DeformableMesh* deformableMesh, const std::vector<eng::Ref<eng::Transform>>& referencePoints) {
    meshToDeform = eng::Ref<DeformableMesh>(deformableMesh);
    referencePositions.clear();
    referencePositions.reserve(referencePoints.size());
    for (const auto& point : referencePoints)
        if (const eng::Transform* t = point.Get()) referencePositions.push_back(t->Position());
    _targetsKey = DeformableMesh::NewTargetsKey();
    _warnedNoTargets = false;
}

void Deformer::SetTargetPositions(DeformableMesh* deformableMesh, std::vector<eng::Vector3> positions) {
    meshToDeform = eng::Ref<DeformableMesh>(deformableMesh);
    referencePositions = std::move(positions);
    // New targets need a new key, or a mesh that met the old ones would take these for them.
    _targetsKey = DeformableMesh::NewTargetsKey();
    _warnedNoTargets = false;
}

void Deformer::OnFixedUpdate() {
    if (!_isEnabled) return;
    DeformableMesh* mesh = meshToDeform.Get();
    if (!mesh) return;
    if (referencePositions.empty()) {
        // Without a target no vertex has anywhere to go; flagging them in place would count as progress.
        if (!_warnedNoTargets) {
            _warnedNoTargets = true;
            eng::Log::Warning(eng::Format("Deformer on '{0}' has a mesh but no reference positions; it deforms nothing",
                                          GetSceneObject().Path()));
        }
        return;
    }
    // The deformer reaches the vertices it passes over where they were at rest: standing on a relief already
    // raised, the carrier is as high above the vertices still to move as the relief, which may be more than the
    // radius. So the sphere is centred on the resting surface under the carrier.
    const eng::Transform& t = GetTransform();
    const eng::Vector3 at = mesh->RestingPointUnder(t.Position());
    mesh->DeformThePlane(at, referencePositions, radius, _targetsKey);
}

void Deformer::DrawGizmos() {
    // World units, unscaled: the reach the deformation itself measures in.
    eng::DebugDraw::WireSphere(GetTransform().Position(), radius, eng::Color(0, 0, 1, 1));
}

void Deformer::Reflect(eng::TypeBuilder<Deformer>& type) {
    type.Field("meshToDeform", &Deformer::meshToDeform)
        .Field("radius", &Deformer::radius)
        .Field("_isEnabled", &Deformer::_isEnabled);
}

} // namespace SurfaceDeformation
