#pragma once

#include <memory>

#include "core/Behaviour.h"
#include "core/Object.h"
#include "mesh/Mesh.h"

namespace eng {

template <class T>
class TypeBuilder;

/// Gives its scene object a mesh: the shared mesh (an asset, drawn as is) or, once GetMesh() has been called,
/// the filter's own copy of it, which can be changed without touching other objects that share the mesh.
class MeshFilter : public Behaviour {
public:
    /// The shared mesh (editor-set as {"asset": "Meshes/x.obj"}).
    Ref<Mesh> sharedMesh;

    MeshFilter();
    ~MeshFilter() override;

    /// The filter's own copy, cloned from the shared mesh on the first call (an empty mesh without one).
    Mesh& GetMesh();
    /// The own copy if one was made, else the shared mesh, else null.
    Mesh* GetMeshIfAny() const;
    /// Whether the filter has made its own copy.
    bool HasOwnMesh() const { return _ownMesh != nullptr; }
    /// Sets the shared mesh and drops the own copy, so the new mesh shows.
    void SetSharedMesh(Ref<Mesh> mesh);

    /// Lists the editor-set fields for the type registry.

    /// Lists the editor-set fields for the type registry.
    static void Reflect(TypeBuilder<MeshFilter>& type);

private:
    std::unique_ptr<Mesh> _ownMesh;
};

} // namespace eng
