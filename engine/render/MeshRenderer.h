#pragma once

#include <memory>

#include "core/Object.h"
#include "math/Bounds.h"
#include "render/Material.h"
#include "render/RenderComponent.h"

namespace eng {

template <class T>
class TypeBuilder;
class MeshFilter;

/// Draws the mesh of the MeshFilter on the same object with a material: the shared material (an asset) or, once
/// GetMaterial() has been called, the renderer's own instance, whose changes touch no other object.
class MeshRenderer : public RenderComponent {
public:
    /// The shared material (editor-set as {"asset": "Materials/x.json"}).
    Ref<Material> sharedMaterial;

    MeshRenderer();
    ~MeshRenderer() override;

    /// The renderer's own material instance, cloned from the shared material on the first call (a default lit
    /// material without one). Handles to it stay valid for the renderer's life.
    Material& GetMaterial();
    /// The own instance if one was made, else the shared material, else null.
    Material* GetMaterialIfAny() const;
    /// Whether the renderer has made its own instance.
    bool HasOwnMaterial() const { return _ownMaterial != nullptr; }
    /// Sets the shared material and drops the own instance, so the new material shows.
    void SetSharedMaterial(Ref<Material> material);
    /// Makes `material` (any live material, such as another renderer's own instance) the one this renderer
    /// draws with, dropping the own instance.
    void SetMaterial(Ref<Material> material) { SetSharedMaterial(material); }

    /// The mesh's bounds carried into world space (a point at the object's position without a mesh).
    Bounds WorldBounds() const override;

    void OnEnable() override;
    void OnDisable() override;

    /// Lists the editor-set fields for the type registry.

    /// Lists the editor-set fields for the type registry.
    static void Reflect(TypeBuilder<MeshRenderer>& type);

private:
    std::unique_ptr<Material> _ownMaterial;
};

} // namespace eng
