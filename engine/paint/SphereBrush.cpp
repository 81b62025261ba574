/*
 * Turns a hit into one SphereStamp, lets the target texture paint it on the target model, and
 * keeps the result for LastStroke.
 */
#include "paint/SphereBrush.h"

#include "core/Log.h"
#include "core/SceneObject.h"
#include "data/TypeRegistry.h"

namespace eng {

void SphereBrush::Reflect(TypeBuilder<SphereBrush>& type) {
    type.Field("radius", &SphereBrush::radius)
        .Field("hardness", &SphereBrush::hardness)
        .Field("opacity", &SphereBrush::opacity)
        .Field("blendMode", &SphereBrush::blendMode)
        .Field("targetModel", &SphereBrush::targetModel)
        .Field("targetTexture", &SphereBrush::targetTexture)
        .Field("color", &SphereBrush::color);
}

void SphereBrush::HitPoint(bool preview, int /*priority*/, float pressure, int /*seed*/, Vector3 position,
                           Quaternion /*rotation*/) {
    if (preview) return;
    PaintableModel* model = targetModel.Get();
    PaintableTexture* texture = targetTexture.Get();
    if (!model || !texture) {
        // Hits in a row without a target log one message. A hit that finds both targets clears the
        // flag, so losing one later is logged again.
        if (!_warned)
            Log::Warning(Format("{0}: the sphere brush has no {1} to paint", GetSceneObject().Path(),
                                !model ? "target model" : "target texture"));
        _warned = true;
        _last = {};
        return;
    }
    _warned = false;
    SphereStamp stamp;
    stamp.center = position;
    stamp.radius = radius;
    stamp.hardness = hardness;
    // May exceed 1 here, as the painter limits it only after the fall-off: opacity 0.5 at pressure
    // 3 gives 1.5, and a fall-off of 0.5 then blends at 0.75.
    stamp.strength = opacity * pressure;
    stamp.color = color;
    stamp.blendMode = blendMode;
    _last = texture->Paint(*model, stamp);
}

} // namespace eng
