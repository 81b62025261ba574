#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "math/Color.h"
#include "paint/StrokePainter.h"
#include "render/RenderTexture.h"

namespace eng {

template <class T>
class TypeBuilder;
class PaintableModel;
class Texture;

/// The texture a model is painted into: a float RGBA render target (signed values and values above 1 are kept),
/// fully transparent at the start, that it puts into the own material instance of the MeshRenderer on the same
/// object under `propertyName`, so the renderer shows what is painted. The target is made at creation, or at the
/// first use of Target() if that comes earlier (a level object that is still inactive).
class PaintableTexture : public Behaviour {
public:
    /// Largest width or height accepted; larger sizes are clamped with a warning.
    static constexpr int MaxSize = 4096;

    /// The material property the painted texture feeds.
    std::string propertyName = "_DisplacementMap";
    /// Size of the render target in texels (read when it is made).
    int width = 512;
    int height = 512;

    PaintableTexture();
    ~PaintableTexture() override;

    /// The render target, made (and put into the material) on first use.
    RenderTexture& Target();
    /// Whether the render target has been made.
    bool HasTarget() const { return _target != nullptr; }
    /// Sets every texel to `color` (transparent by default).
    void Clear(Color color = Color::Clear());
    /// Paints one sphere stamp of `model` into the target (only where the mask lets it, when there is one).
    StrokeResult Paint(PaintableModel& model, const SphereStamp& stamp,
                       TriangleSelection selection = TriangleSelection::Nearby);
    /// Keeps strokes to the texels `picture` marks: a texel of the target whose middle falls on a texel of the
    /// picture with alpha `from` or more is painted as before, any other keeps what it holds (texels that no
    /// triangle covers, which strokes fill along the edges of the texture's islands, follow the marked texels
    /// beside them). Null lets strokes reach every texel again.
    void SetMask(const Texture* picture, float from);
    /// Whether strokes are kept to a mask.
    bool HasMask() const { return !_mask.empty(); }

    void OnCreate() override;

    static void Reflect(TypeBuilder<PaintableTexture>& type);

private:
    void ShowInMaterial();

    std::unique_ptr<RenderTexture> _target;
    StrokePainter _painter;
    std::vector<uint8_t> _mask; // one byte per texel of the target; empty: no mask
};

} // namespace eng
