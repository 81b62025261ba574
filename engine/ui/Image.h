#pragma once

#include "core/Object.h"
#include "ui/Graphic.h"
#include "ui/ImageType.h"

namespace eng {

class Sprite;

/// A coloured rectangle, optionally showing a sprite; a filled image shows only the share of it given by its fill
/// amount, from the left edge (a progress bar).
class Image : public Graphic {
public:
    /// The picture to show; none draws a plain colour.
    Ref<Sprite> sprite;
    /// Whole, or filled from the left by FillAmount.
    ImageType type = ImageType::Simple;

    /// Share of the rectangle a filled image shows, 0 to 1.
    float FillAmount() const { return _fillAmount; }
    /// Sets the share, kept within 0 to 1 (a value that is not a number counts as 0).
    void SetFillAmount(float amount);

    void Draw(const Rect& rect) const override;

    /// Registers the fields with the type registry (the fill amount goes through its setter).
    static void Reflect(TypeBuilder<Image>& type);

private:
    float _fillAmount = 1.0f;
};

} // namespace eng
