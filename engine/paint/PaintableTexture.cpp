/*
 * Owns the float texture that strokes are painted into and shows it through the renderer's
 * material. Target() makes it on the first call, in order: sizes checked, texture created and
 * cleared, then bound by ShowInMaterial(); later calls return the same one. Clear(), Paint() and
 * SetMask() get the texture from there, so they work in any order. Paint() hands the actual work
 * to `_painter`, with the mask that SetMask() has resampled to the target's size.
 */
#include "paint/PaintableTexture.h"

#include <algorithm>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "data/TypeRegistry.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/Texture.h"

namespace eng {

PaintableTexture::PaintableTexture() = default;
PaintableTexture::~PaintableTexture() = default;

void PaintableTexture::Reflect(TypeBuilder<PaintableTexture>& type) {
    type.Field("propertyName", &PaintableTexture::propertyName)
        .Field("width", &PaintableTexture::width)
        .Field("height", &PaintableTexture::height);
}

void PaintableTexture::OnCreate() {
    Target();
}

RenderTexture& PaintableTexture::Target() {
    // Once the texture exists, changes to `width` and `height` no longer affect it.
    if (_target) return *_target;
    auto checked = [this](int size, const char* what) {
        if (size >= 1 && size <= MaxSize) return size;
        int fixed = size < 1 ? 1 : MaxSize;
        Log::Warning(Format("{0}: paintable texture {1} {2} is outside 1..{3}; {4} is used", GetSceneObject().Path(),
                            what, size, MaxSize, fixed));
        return fixed;
    };
    // The corrected size is written back, so the fields agree with the texture: a width of 0
    // becomes 1.
    width = checked(width, "width");
    height = checked(height, "height");
    _target = std::make_unique<RenderTexture>(width, height, TextureFormat::RGBAFloat, 0);
    _target->SetName(GetSceneObject().Name() + " (painted)");
    _target->Clear(Color::Clear());
    ShowInMaterial();
    return *_target;
}

// Reads `_target` directly, so the texture must already exist. Without a renderer it only warns,
// and the texture can still be painted.
void PaintableTexture::ShowInMaterial() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) {
        Log::Warning(
            Format("{0}: the paintable texture has no MeshRenderer on its object to show it", GetSceneObject().Path()));
        return;
    }
    renderer->GetMaterial().SetTexture(Material::PropertyToId(propertyName), Ref<Texture>(*_target));
}

void PaintableTexture::Clear(Color color) {
    Target().Clear(color);
}

StrokeResult PaintableTexture::Paint(PaintableModel& model, const SphereStamp& stamp, TriangleSelection selection) {
    RenderTexture& target = Target();
    // A mask counts only when it has one entry per target texel; an empty one means painting
    // without a mask.
    const bool masked = _mask.size() == static_cast<size_t>(target.Width()) * static_cast<size_t>(target.Height());
    return _painter.Paint(model, target, stamp, selection, masked ? _mask.data() : nullptr);
}

void PaintableTexture::SetMask(const Texture* picture, float from) {
    // Dropped first, so each early return below leaves painting unmasked.
    _mask.clear();
    if (!picture || picture->Width() < 1 || picture->Height() < 1) return;
    const RenderTexture& target = Target();
    const int w = target.Width(), h = target.Height();
    const int pw = picture->Width(), ph = picture->Height();
    const std::vector<Color> marks = picture->GetPixels();
    if (marks.size() != static_cast<size_t>(pw) * static_cast<size_t>(ph)) return;
    _mask.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        // The picture's texel under the middle of the target's: the same texel when the sizes agree.
        const int py = std::min(
            ph - 1, static_cast<int>((static_cast<float>(y) + 0.5f) * static_cast<float>(ph) / static_cast<float>(h)));
        for (int x = 0; x < w; ++x) {
            // With 4 target texels over 2 picture texels, x = 1 gives 0.75, so texel 0, and x = 2
            // gives 1.25, so texel 1. The min keeps rounding from stepping past the last texel.
            const int px = std::min(pw - 1, static_cast<int>((static_cast<float>(x) + 0.5f) * static_cast<float>(pw) /
                                                             static_cast<float>(w)));
            const float alpha = marks[static_cast<size_t>(py) * static_cast<size_t>(pw) + static_cast<size_t>(px)].a;
            _mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = alpha >= from ? 1 : 0;
        }
    }
}

} // namespace eng
