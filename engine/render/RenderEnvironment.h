#pragma once

#include "core/Behaviour.h"
#include "core/Object.h"
#include "math/Color.h"
#include "render/Material.h"

namespace eng {

template <class T>
class TypeBuilder;

/// Scene data for RenderSettings: when it is enabled it makes its skybox and ambient light the scene's.
class RenderEnvironment : public Behaviour {
public:
    /// The skybox material to use (empty: keep the current one).
    Ref<Material> skybox;
    /// The ambient light to use.
    Color ambientLight = Color(0.35f, 0.35f, 0.4f, 1.0f);

    /// Writes the fields into RenderSettings.
    void Apply() const;

    void OnEnable() override { Apply(); }

    /// Lists the editor-set fields for the type registry.

    /// Lists the editor-set fields for the type registry.
    static void Reflect(TypeBuilder<RenderEnvironment>& type);
};

} // namespace eng
