#pragma once

#include <memory>
#include <string>

#include "core/Behaviour.h"
#include "math/Color.h"
#include "paint/StrokePainter.h"
#include "render/RenderTexture.h"

namespace eng {

template <class T>
class TypeBuilder;
class PaintableModel;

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
    /// Paints one sphere stamp of `model` into the target.
    StrokeResult Paint(PaintableModel& model, const SphereStamp& stamp,
                       TriangleSelection selection = TriangleSelection::Nearby);

    void OnCreate() override;

    static void Reflect(TypeBuilder<PaintableTexture>& type);

private:
    void ShowInMaterial();

    std::unique_ptr<RenderTexture> _target;
    StrokePainter _painter;
};

} // namespace eng
