#pragma once

#include <cstdint>
#include <vector>

#include "math/Color.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "paint/SphereStamp.h"
#include "render/RenderTexture.h"

namespace eng {

class PaintableModel;
class RenderTexture;

/// Which triangles a stroke looks at: those the model's triangle hierarchy finds near the sphere, or every
/// triangle of the mesh (the plain loop, for comparisons; it paints the same texels).
enum class TriangleSelection { Nearby, All };

/// What one stroke did.
struct StrokeResult {
    /// Triangles whose texels were considered.
    int triangles = 0;
    /// Texels written.
    int texels = 0;
};

/// Rasterises sphere stamps into a model's texture: for each triangle near the sphere it walks only the texels of
/// the triangle's texture-space footprint that can lie inside the sphere, finds each texel centre's point on the
/// surface (in world space, so the model's pose and scale count) and blends the colour where that point is within
/// the radius. Texels up to MarginTexels outside a triangle's footprint that no triangle covers are painted from
/// the nearest footprint point, so bilinear sampling along texture seams does not show unpainted texels. Each texel
/// is written at most once per stroke. The working buffers are kept between strokes, so a stroke allocates nothing
/// once they have grown.
class StrokePainter {
public:
    /// How far (in texels) outside a triangle's footprint texels are still painted.
    static constexpr float MarginTexels = 1.5f;

    /// Paints `stamp` onto `model` into `target`, whose texels follow the mesh's texture coordinates ((0, 0) the
    /// bottom-left corner, (1, 1) the top-right; coordinates outside are clipped). Marks the target modified when
    /// a texel was written. With a `mask` (one byte per texel of the target, row by row from the bottom) only the
    /// texels it marks (non-zero) are painted, and margin texels next to one of them; the others keep what they
    /// hold.
    StrokeResult Paint(PaintableModel& model, RenderTexture& target, const SphereStamp& stamp,
                       TriangleSelection selection = TriangleSelection::Nearby, const uint8_t* mask = nullptr);

private:
    // Per-triangle set-up shared by the interior and margin passes.
    struct Footprint {
        Vector2 t0;                       // first corner, texels
        float inv00, inv01, inv10, inv11; // texel offset from t0 -> weights of corners 1 and 2
        Vector2 t1, t2;                   // other corners, texels
        Vector3 w0, e1, e2;               // world corner and edges
        int ix0, iy0, ix1, iy1;           // texels that may lie inside (inclusive)
        int x0, y0, x1, y1;               // the same with the margin around
    };
    struct MarginHit {
        uint32_t texel;
        float uvDistance2;
        float b1, b2;
        int footprint;
    };

    bool Setup(const Vector3& p0, const Vector3& p1, const Vector3& p2, Vector2 uv0, Vector2 uv1, Vector2 uv2,
               const SphereStamp& stamp, int width, int height, Footprint& out) const;
    bool MarkOnce(uint32_t texel);

    std::vector<uint32_t> _marks;
    uint32_t _stroke = 0;
    std::vector<int> _candidates;
    std::vector<int> _covering;
    std::vector<Footprint> _footprints;
    std::vector<MarginHit> _margin;
    std::vector<RenderTexture::TexelRect> _columns; // the footprints' boxes, for the marks of a stroke
};

} // namespace eng
