#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/Object.h"
#include "data/Asset.h"
#include "math/Rect.h"
#include "math/Vector2.h"
#include "render/Texture2D.h"

namespace eng {

/// A rectangle of a picture drawn as a flat quad. Loaded from a .png (the whole picture) or a .sprite.json:
/// {"texture": "Textures/x.png", "rect": [x, y, w, h], "pivot": [0.5, 0.5], "pixelsPerUnit": 100}.
class Sprite : public Asset {
public:
    /// The picture the sprite shows a part of.
    Ref<Texture2D> texture;
    /// The part of the picture, in texels from its bottom-left corner.
    Rect rect;
    /// The point of the rectangle that sits at the object's position, 0..1 of its size.
    Vector2 pivot = Vector2(0.5f, 0.5f);
    /// Texels per world unit.
    float pixelsPerUnit = 100.0f;

    Sprite() = default;
    /// A sprite over the whole of `picture`.
    static std::unique_ptr<Sprite> Create(Ref<Texture2D> picture, float pixelsPerUnit = 100.0f);
    /// A sprite over part of `picture`.
    static std::unique_ptr<Sprite> Create(Ref<Texture2D> picture, const Rect& rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f);

    /// Size in world units.
    Vector2 WorldSize() const;
    /// The rectangle as texture coordinates (0..1) of the picture.
    Rect UVRect() const;

    /// Reads a .sprite.json file; throws LoadError naming the file and the field.
    static std::unique_ptr<Sprite> Parse(std::string_view text, const std::string& name);
};

} // namespace eng
