/*
 * Settles which material a mesh is drawn with and computes its box in world space. The own
 * instance, once made, takes precedence over sharedMaterial until SetSharedMaterial drops it, so
 * assigning the field directly does not change what GetMaterialIfAny returns meanwhile. Enabling
 * and disabling add the component to its ComponentList and take it out.
 */
#include "render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "data/TypeRegistry.h"
#include "mesh/MeshFilter.h"
#include "render/ComponentList.h"

namespace eng {

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

Material& MeshRenderer::GetMaterial() {
    if (!_ownMaterial) {
        if (Material* shared = sharedMaterial.Get())
            _ownMaterial = shared->Clone();
        else
            _ownMaterial = std::make_unique<Material>(ShaderKind::Lit);
        _ownMaterial->SetName(Name() + " (instance)");
    }
    return *_ownMaterial;
}

Material* MeshRenderer::GetMaterialIfAny() const {
    if (_ownMaterial) return _ownMaterial.get();
    return sharedMaterial.Get();
}

void MeshRenderer::SetSharedMaterial(Ref<Material> material) {
    // Dropping the instance that `material` names would leave the handle dangling.
    if (material.Is(_ownMaterial.get())) return;
    sharedMaterial = material;
    _ownMaterial.reset();
}

Bounds MeshRenderer::WorldBounds() const {
    const Transform& transform = GetTransform();
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->GetMeshIfAny() : nullptr;
    if (!mesh || mesh->VertexCount() == 0) return Bounds(transform.Position(), Vector3::Zero());
    // The eight corners of the local box, carried to the world, bound the mesh there.
    const Bounds local = mesh->GetBounds();
    const Matrix4x4& m = transform.LocalToWorldMatrix();
    // Starting from the transformed centre with zero extents keeps the world origin out of the
    // box, which a default start could drag in.
    Bounds world(m.MultiplyPoint3x4(local.center), Vector3::Zero());
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs: i = 5 (binary 101) gives +x, -y, +z, so 0 to 7
        // covers each corner once. Under rotation the result can be larger than the tightest box
        // around the vertices.
        Vector3 corner(i & 1 ? local.extents.x : -local.extents.x, i & 2 ? local.extents.y : -local.extents.y,
                       i & 4 ? local.extents.z : -local.extents.z);
        world.Encapsulate(m.MultiplyPoint3x4(local.center + corner));
    }
    return world;
}

void MeshRenderer::OnEnable() {
    ComponentList<MeshRenderer>::Add(*this);
}
void MeshRenderer::OnDisable() {
    ComponentList<MeshRenderer>::Remove(*this);
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
    type.Field("sharedMaterial", &MeshRenderer::sharedMaterial);
}

} // namespace eng
