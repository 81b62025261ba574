#pragma once

#include "core/Behaviour.h"
#include "core/Object.h"
#include "math/Color.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include "paint/PaintBlendMode.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"

namespace eng {

template <class T>
class TypeBuilder;

/// A sphere brush: each hit paints its colour into the target texture on every part of the target model's
/// surface within `radius` of the hit point.
class SphereBrush : public Behaviour {
public:
    /// World-space radius of the sphere.
    float radius = 0.5f;
    /// Edge of the stroke: 1 is hard (full strength up to the radius); lower values fade out over the outer part of
    /// the radius, 0 from the centre (see SphereStamp).
    float hardness = 1.0f;
    /// Strength of a stroke at full pressure, 0..1.
    float opacity = 1.0f;
    /// How the colour combines with what is painted already.
    PaintBlendMode blendMode = PaintBlendMode::AlphaBlend;
    /// The model whose surface is painted.
    Ref<PaintableModel> targetModel;
    /// The texture the strokes go into.
    Ref<PaintableTexture> targetTexture;
    /// The colour painted: four floats, used as they are (signed values and values above 1 survive).
    Color color = Color::White();

    /// Paints one hit at world `position`. A preview paints nothing. `pressure` scales the strength (with opacity
    /// and the fall-off, kept within 0..1). The sphere looks the same from every side and has no random parts, so
    /// `rotation` and `seed` do not change it; hits apply at once in call order, so `priority` does not either.
    /// Without a live target model or texture the hit does nothing (reported once).
    void HitPoint(bool preview, int priority, float pressure, int seed, Vector3 position, Quaternion rotation);

    /// What the last real hit did.
    StrokeResult LastStroke() const { return _last; }

    static void Reflect(TypeBuilder<SphereBrush>& type);

private:
    StrokeResult _last;
    bool _warned = false;
};

} // namespace eng
