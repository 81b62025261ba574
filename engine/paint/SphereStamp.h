#pragma once

#include "math/Color.h"
#include "math/Vector3.h"
#include "paint/PaintBlendMode.h"

namespace eng {

/// One stroke of a sphere brush, as the stroke painter applies it: every texel whose point on the model's surface
/// lies within `radius` of `center` (world space) takes `color` with strength Falloff × `strength`.
struct SphereStamp {
    Vector3 center;
    float radius = 0.5f;
    /// 1: full strength up to the edge. Below 1, full strength out to hardness × radius, then a smooth fall
    /// (1 − 3u² + 2u³, u running 0..1 over the rest of the radius) to 0 at the edge; 0 falls from the very centre.
    float hardness = 1.0f;
    /// The brush's opacity times the stroke's pressure; the product with the fall-off is kept within 0..1.
    float strength = 1.0f;
    /// Painted as given: signed values and values above 1 are kept.
    Color color = Color::White();
    PaintBlendMode blendMode = PaintBlendMode::AlphaBlend;

    /// The fall-off at `distance` ÷ radius (0 outside the sphere).
    static float Falloff(float relativeDistance, float hardness) {
        if (!(relativeDistance <= 1.0f)) return 0.0f;
        float h = hardness < 0.0f ? 0.0f : (hardness > 1.0f ? 1.0f : hardness);
        if (relativeDistance <= h) return 1.0f;
        float u = (relativeDistance - h) / (1.0f - h);
        return 1.0f - u * u * (3.0f - 2.0f * u);
    }
};

} // namespace eng
