#pragma once

#include "core/Behaviour.h"
#include "math/Color.h"
#include "math/Vector3.h"

namespace eng {

template <class T>
class TypeBuilder;

/// A directional light shining along its object's forward. The first enabled one on an active object lights the
/// scene; without one, RenderSettings' main light is used.
class Light : public Behaviour {
public:
    /// Colour of the light.
    Color color = Color::White();
    /// Brightness multiplier.
    float intensity = 1.0f;

    /// The world direction the light travels in.
    Vector3 Direction() const;
    /// The light that lights the scene right now, or null.
    static Light* Main();

    void OnEnable() override;
    void OnDisable() override;

    /// Lists the editor-set fields for the type registry.

    /// Lists the editor-set fields for the type registry.
    static void Reflect(TypeBuilder<Light>& type);
};

} // namespace eng
