/*
 * Turns the mesh's running count of moved vertices into a share each physics step, signals whether
 * it grew, and reports it scaled by two targets.
 */
#include "surface/DeformerProgressHandler.h"

#include "core/Log.h"
#include "core/SceneObject.h"

namespace SurfaceDeformation {

int DeformerProgressHandler::CountPaintedVerts() const {
    const DeformableMesh* mesh = deformableMesh.Get();
    return mesh ? mesh->DeformedCount() : 0;
}

float DeformerProgressHandler::CheckProgress() {
    const DeformableMesh* mesh = deformableMesh.Get();
    if (!mesh && !_warnedNoMesh) {
        _warnedNoMesh = true;
        eng::Log::Warning(eng::Format("DeformerProgressHandler on '{0}' has no deformable mesh; its progress stays 0",
                                      GetSceneObject().Path()));
    }
    const int count = mesh ? mesh->VertCount() : 0;
    const float share = count > 0 ? static_cast<float>(CountPaintedVerts()) / static_cast<float>(count) : 0.0f;
    // Strict, so an unchanged share raises PaintEnded on every call.
    if (_prevProgress < share)
        PaintStarted();
    else
        PaintEnded();
    // Another call between steps would use up the growth, and the step would then see none.
    _prevProgress = share;
    return share;
}

void DeformerProgressHandler::OnFixedUpdate() {
    const float share = CheckProgress();
    // With targets 0.8 and 0.5, a share of 0.25 reports 0.625.
    ProgressChanged(share / (hardTarget * softTarget));
}

void DeformerProgressHandler::Reflect(eng::TypeBuilder<DeformerProgressHandler>& type) {
    type.Inherit<Kestrum::ProgressHandler>().Field("deformableMesh", &DeformerProgressHandler::deformableMesh);
}

} // namespace SurfaceDeformation
