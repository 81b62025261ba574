/*
 * Computes the world box around a sprite's quad, and keeps the renderer in the list for its
 * component type from enabling to disabling.
 */
#include "render/SpriteRenderer.h"

#include "core/SceneObject.h"
#include "data/TypeRegistry.h"
#include "render/ComponentList.h"

namespace eng {

Bounds SpriteRenderer::WorldBounds() const {
    const Transform& t = GetTransform();
    const Sprite* s = sprite.Get();
    if (!s) return Bounds(t.Position(), Vector3::Zero());
    const Vector2 size = s->WorldSize();
    const Matrix4x4& m = t.LocalToWorldMatrix();
    // The lower-left corner in local units: a 2 x 1 sprite with pivot (0.5, 0.5) starts at (-1,
    // -0.5), which puts the pivot on the local origin. All four corners are transformed because a
    // rotated quad can have its extremes at any of them.
    const float x0 = -s->pivot.x * size.x, y0 = -s->pivot.y * size.y;
    Bounds world(m.MultiplyPoint3x4(Vector3(x0, y0, 0.0f)), Vector3::Zero());
    world.Encapsulate(m.MultiplyPoint3x4(Vector3(x0 + size.x, y0, 0.0f)));
    world.Encapsulate(m.MultiplyPoint3x4(Vector3(x0, y0 + size.y, 0.0f)));
    world.Encapsulate(m.MultiplyPoint3x4(Vector3(x0 + size.x, y0 + size.y, 0.0f)));
    return world;
}

void SpriteRenderer::OnEnable() {
    ComponentList<SpriteRenderer>::Add(*this);
}
void SpriteRenderer::OnDisable() {
    ComponentList<SpriteRenderer>::Remove(*this);
}

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& type) {
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("material", &SpriteRenderer::material);
}

} // namespace eng
