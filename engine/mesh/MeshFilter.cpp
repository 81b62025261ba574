/*
 * Hands out the shared mesh until GetMesh() first makes an own copy, which then takes precedence
 * until SetSharedMesh() drops it.
 */
#include "mesh/MeshFilter.h"

#include "data/TypeRegistry.h"

namespace eng {

MeshFilter::MeshFilter() = default;
MeshFilter::~MeshFilter() = default;

Mesh& MeshFilter::GetMesh() {
    if (!_ownMesh) {
        if (Mesh* shared = sharedMesh.Get())
            _ownMesh = shared->Clone();
        else
            _ownMesh = std::make_unique<Mesh>();
        _ownMesh->SetName(Name() + " (own mesh)");
    }
    return *_ownMesh;
}

Mesh* MeshFilter::GetMeshIfAny() const {
    if (_ownMesh) return _ownMesh.get();
    return sharedMesh.Get();
}

void MeshFilter::SetSharedMesh(Ref<Mesh> mesh) {
    sharedMesh = mesh;
    // Destroys the copy, so references from earlier GetMesh() calls end here; the next call clones
    // the new mesh.
    _ownMesh.reset();
}

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& type) {
    type.Field("sharedMesh", &MeshFilter::sharedMesh);
}

} // namespace eng
