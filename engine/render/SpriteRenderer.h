#pragma once

#include "core/Object.h"
#include "math/Color.h"
#include "render/Material.h"
#include "render/RenderComponent.h"
#include "render/Sprite.h"

namespace eng {

template <class T>
class TypeBuilder;

/// Draws a sprite as a quad in its object's x-y plane, tinted by a colour, optionally mirrored.
class SpriteRenderer : public RenderComponent {
public:
    /// The sprite to draw (none: nothing is drawn).
    Ref<Sprite> sprite;
    /// Tint multiplied with the texels.
    Color color = Color::White();
    /// Mirror left-right.
    bool flipX = false;
    /// Mirror top-bottom.
    bool flipY = false;
    /// Sprites with a higher order are drawn later (on top); equal orders go back to front.
    int sortingOrder = 0;
    /// Optional material (a sprite material by default).
    Ref<Material> material;

    /// The sprite's quad in world space.
    Bounds WorldBounds() const override;

    void OnEnable() override;
    void OnDisable() override;

    /// Lists the editor-set fields for the type registry.

    /// Lists the editor-set fields for the type registry.
    static void Reflect(TypeBuilder<SpriteRenderer>& type);
};

} // namespace eng
