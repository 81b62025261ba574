/*
 * Draws a tinted rectangle with or without a sprite's picture, cutting a filled image down to its
 * share before one quad is submitted.
 */
#include "ui/Image.h"

#include <cmath>

#include "data/TypeRegistry.h"
#include "render/Draw2D.h"
#include "render/Sprite.h"

namespace eng {

void Image::SetFillAmount(float amount) {
    // NaN passes both comparisons of the clamp below, so it has to be caught first.
    if (std::isnan(amount)) amount = 0.0f;
    _fillAmount = amount < 0.0f ? 0.0f : amount > 1.0f ? 1.0f : amount;
}

void Image::Draw(const Rect& rect) const {
    const Texture* texture = nullptr;
    Rect uv(0, 0, 1, 1);
    if (const Sprite* s = sprite.Get()) {
        if (const Texture2D* picture = s->texture.Get()) {
            texture = picture;
            uv = s->UVRect();
        }
    }
    Rect shown = rect;
    if (type == ImageType::Filled) {
        if (_fillAmount <= 0.0f) return;
        // Rectangle and texture window shrink alike, so the picture is cropped, not squeezed: 0.25
        // of 200 pixels shows the left 50.
        shown.width *= _fillAmount;
        uv.width *= _fillAmount;
    }
    if (shown.width <= 0.0f || shown.height <= 0.0f) return;
    Draw2D::Quad(shown, color, texture, uv);
}

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Inherit<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount);
}

} // namespace eng
