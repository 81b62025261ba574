#include "paint/StrokePainter.h"

#include <algorithm>
#include <cmath>

#include "mesh/Mesh.h"
#include "paint/PaintableModel.h"
#include "render/RenderTexture.h"

namespace eng {
namespace {

float Dot2(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

// The point of triangle (a, b, c) nearest to p, as the weights (v, w) of b and c, and its squared distance.
// Works region by region (corners, edges, inside) so it stays exact for slivers.
float ClosestOnTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float& v, float& w) {
    Vector2 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Dot2(ab, ap), d2 = Dot2(ac, ap);
    auto distance2 = [&](float vv, float ww) {
        Vector2 q = a + ab * vv + ac * ww - p;
        return Dot2(q, q);
    };
    if (d1 <= 0.0f && d2 <= 0.0f) {
        v = 0.0f;
        w = 0.0f;
        return distance2(v, w);
    }
    Vector2 bp = p - b;
    float d3 = Dot2(ab, bp), d4 = Dot2(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) {
        v = 1.0f;
        w = 0.0f;
        return distance2(v, w);
    }
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        v = d1 / (d1 - d3);
        w = 0.0f;
        return distance2(v, w);
    }
    Vector2 cp = p - c;
    float d5 = Dot2(ab, cp), d6 = Dot2(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) {
        v = 0.0f;
        w = 1.0f;
        return distance2(v, w);
    }
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        v = 0.0f;
        w = d2 / (d2 - d6);
        return distance2(v, w);
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        v = 1.0f - w;
        return distance2(v, w);
    }
    float denom = 1.0f / (va + vb + vc);
    v = vb * denom;
    w = vc * denom;
    return distance2(v, w);
}

// Blends one texel; false when the strength comes to nothing.
bool Blend(Color& texel, const SphereStamp& stamp, float distance2) {
    float relative = std::sqrt(distance2) / stamp.radius;
    float s = SphereStamp::Falloff(relative, stamp.hardness) * stamp.strength;
    if (!(s > 0.0f)) return false;
    if (s > 1.0f) s = 1.0f;
    const Color& c = stamp.color;
    switch (stamp.blendMode) {
    case PaintBlendMode::Replace:
        texel = Color(texel.r * (1.0f - s) + c.r * s, texel.g * (1.0f - s) + c.g * s, texel.b * (1.0f - s) + c.b * s,
                      texel.a * (1.0f - s) + c.a * s);
        break;
    case PaintBlendMode::Add:
        texel = texel + c * s;
        break;
    case PaintBlendMode::Subtract:
        texel = texel - c * s;
        break;
    case PaintBlendMode::AlphaBlend:
    default: {
        float t = s * c.a;
        texel = Color(texel.r * (1.0f - t) + c.r * t, texel.g * (1.0f - t) + c.g * t, texel.b * (1.0f - t) + c.b * t,
                      texel.a + (1.0f - texel.a) * t);
        break;
    }
    }
    return true;
}

// Whether some triangle's texture footprint holds the point `uv`.
bool Covered(const TriangleTree& textureTree, const std::vector<Vector2>& uvs, const std::vector<int>& triangles,
             Vector2 uv, std::vector<int>& found) {
    found.clear();
    textureTree.Query(Vector3(uv.x, uv.y, 0.0f), Vector3(uv.x, uv.y, 0.0f), found);
    for (int t : found) {
        const Vector2 a = uvs[static_cast<size_t>(triangles[static_cast<size_t>(3 * t)])];
        const Vector2 b = uvs[static_cast<size_t>(triangles[static_cast<size_t>(3 * t + 1)])];
        const Vector2 c = uvs[static_cast<size_t>(triangles[static_cast<size_t>(3 * t + 2)])];
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area == 0.0f) continue;
        // Strictly inside only: a texel on an edge may have been judged just outside by the painting pass, and
        // it must then stay a margin texel rather than a hole.
        const float w2 = ((b.x - a.x) * (uv.y - a.y) - (b.y - a.y) * (uv.x - a.x)) / area;
        const float w0 = ((c.x - b.x) * (uv.y - b.y) - (c.y - b.y) * (uv.x - b.x)) / area;
        const float w1 = ((a.x - c.x) * (uv.y - c.y) - (a.y - c.y) * (uv.x - c.x)) / area;
        const float inside = 1e-4f;
        if (w0 > inside && w1 > inside && w2 > inside) return true;
    }
    return false;
}

// Whether the mask marks the texel or one of its eight neighbours: a margin texel, which no triangle covers, is
// only seen blended with the covered texels beside it, so it follows them.
bool MarkedNear(const uint8_t* mask, uint32_t texel, int width, int height) {
    const int x = static_cast<int>(texel % static_cast<uint32_t>(width));
    const int y = static_cast<int>(texel / static_cast<uint32_t>(width));
    for (int j = std::max(0, y - 1); j <= std::min(height - 1, y + 1); ++j)
        for (int i = std::max(0, x - 1); i <= std::min(width - 1, x + 1); ++i)
            if (mask[static_cast<size_t>(j) * static_cast<size_t>(width) + static_cast<size_t>(i)]) return true;
    return false;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

bool StrokePainter::MarkOnce(uint32_t texel) {
    if (_marks[texel] == _stroke) return false;
    _marks[texel] = _stroke;
    return true;
}

bool StrokePainter::Setup(const Vector3& w0, const Vector3& w1, const Vector3& w2, Vector2 uv0, Vector2 uv1,
                          Vector2 uv2, const SphereStamp& stamp, int width, int height, Footprint& fp) const {
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    fp.t0 = Vector2(uv0.x * fw, uv0.y * fh);
    fp.t1 = Vector2(uv1.x * fw, uv1.y * fh);
    fp.t2 = Vector2(uv2.x * fw, uv2.y * fh);
    const Vector2 T1 = fp.t1 - fp.t0, T2 = fp.t2 - fp.t0;
    const float det = T1.x * T2.y - T1.y * T2.x;
    // A triangle without area in the texture owns no texels.
    if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) return false;
    fp.inv00 = T2.y / det;
    fp.inv01 = -T2.x / det;
    fp.inv10 = -T1.y / det;
    fp.inv11 = T1.x / det;
    fp.w0 = w0;
    fp.e1 = w1 - w0;
    fp.e2 = w2 - w0;

    const float margin = MarginTexels;
    float lowX = std::min({fp.t0.x, fp.t1.x, fp.t2.x}), highX = std::max({fp.t0.x, fp.t1.x, fp.t2.x});
    float lowY = std::min({fp.t0.y, fp.t1.y, fp.t2.y}), highY = std::max({fp.t0.y, fp.t1.y, fp.t2.y});

    // The surface points within the radius form a disc on the triangle's plane, an ellipse in texture space; only
    // texels near that ellipse's box can be painted, however large the triangle is in the texture.
    const float g00 = Vector3::Dot(fp.e1, fp.e1), g01 = Vector3::Dot(fp.e1, fp.e2), g11 = Vector3::Dot(fp.e2, fp.e2);
    const float detG = g00 * g11 - g01 * g01;
    const float r2 = stamp.radius * stamp.radius;
    if (detG > 1e-10f * g00 * g11 && detG > 0.0f) {
        const Vector3 g = w0 - stamp.center;
        const float h0 = Vector3::Dot(fp.e1, g), h1 = Vector3::Dot(fp.e2, g);
        const float b1 = -(g11 * h0 - g01 * h1) / detG;
        const float b2 = -(g00 * h1 - g01 * h0) / detG;
        const float planeDistance2 = std::max(0.0f, Vector3::Dot(g, g) + h0 * b1 + h1 * b2);
        if (planeDistance2 > r2) return false;
        const float k = r2 - planeDistance2;
        const float sxx = (g11 * T1.x * T1.x - 2.0f * g01 * T1.x * T2.x + g00 * T2.x * T2.x) / detG;
        const float syy = (g11 * T1.y * T1.y - 2.0f * g01 * T1.y * T2.y + g00 * T2.y * T2.y) / detG;
        const float hx = std::sqrt(std::max(0.0f, k * sxx)) + 1e-3f;
        const float hy = std::sqrt(std::max(0.0f, k * syy)) + 1e-3f;
        const Vector2 centre = fp.t0 + T1 * b1 + T2 * b2;
        if (std::isfinite(hx) && std::isfinite(hy) && std::isfinite(centre.x) && std::isfinite(centre.y)) {
            lowX = std::max(lowX, centre.x - hx);
            highX = std::min(highX, centre.x + hx);
            lowY = std::max(lowY, centre.y - hy);
            highY = std::min(highY, centre.y + hy);
        }
    }
    // Texel x covers the centre x + 0.5; the inner range holds the footprint's own texels, the outer one its margin.
    auto first = [](float low) { return static_cast<int>(std::max(0.0f, std::ceil(low - 0.5f))); };
    auto last = [](float high, float size) { return static_cast<int>(std::min(size - 1.0f, std::floor(high - 0.5f))); };
    fp.ix0 = first(lowX);
    fp.ix1 = last(highX, fw);
    fp.iy0 = first(lowY);
    fp.iy1 = last(highY, fh);
    fp.x0 = first(lowX - margin);
    fp.x1 = last(highX + margin, fw);
    fp.y0 = first(lowY - margin);
    fp.y1 = last(highY + margin, fh);
    return fp.x0 <= fp.x1 && fp.y0 <= fp.y1;
}

StrokeResult StrokePainter::Paint(PaintableModel& model, RenderTexture& target, const SphereStamp& stamp,
                                  TriangleSelection selection, const uint8_t* mask) {
    StrokeResult result;
    if (!(stamp.radius > 0.0f) || !std::isfinite(stamp.radius) || !Finite(stamp.center)) return result;
    const TriangleTree* tree = model.Tree();
    if (!tree) return result;
    const Mesh& mesh = *model.GetMesh();
    const Matrix4x4& toWorld = model.LocalToWorld();
    const int width = target.Width(), height = target.Height();

    const auto& vertices = mesh.Vertices();
    const auto& uvs = mesh.UVs();
    const auto& triangles = mesh.Triangles();
    const int triangleCount = mesh.TriangleCount();

    _candidates.clear();
    if (selection == TriangleSelection::Nearby) {
        // The world sphere seen from mesh space is an ellipsoid; its exact box has half-size radius × the length
        // of each row of the inverse matrix.
        const Matrix4x4 toLocal = toWorld.Inverse();
        const Vector3 centre = toLocal.MultiplyPoint3x4(stamp.center);
        Vector3 extents;
        for (int i = 0; i < 3; ++i) {
            const float row = std::sqrt(toLocal(i, 0) * toLocal(i, 0) + toLocal(i, 1) * toLocal(i, 1) +
                                        toLocal(i, 2) * toLocal(i, 2));
            extents[i] = stamp.radius * row;
        }
        if (!Finite(centre) || !Finite(extents)) return result;
        tree->Query(centre - extents, centre + extents, _candidates);
    }

    const size_t texelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (_marks.size() != texelCount) {
        _marks.assign(texelCount, 0u);
        _stroke = 0;
    }
    if (++_stroke == 0) {
        std::fill(_marks.begin(), _marks.end(), 0u);
        _stroke = 1;
    }
    _footprints.clear();
    _margin.clear();

    Color* pixels = target.Pixels();
    const float r2 = stamp.radius * stamp.radius;
    const float margin2 = MarginTexels * MarginTexels;
    const size_t visits = selection == TriangleSelection::All ? static_cast<size_t>(triangleCount) : _candidates.size();

    // Interior texels first: a texel inside some triangle's footprint always takes that triangle's surface point,
    // never a neighbour's margin.
    for (size_t n = 0; n < visits; ++n) {
        const int t = selection == TriangleSelection::All ? static_cast<int>(n) : _candidates[n];
        const size_t i0 = static_cast<size_t>(triangles[static_cast<size_t>(3 * t)]);
        const size_t i1 = static_cast<size_t>(triangles[static_cast<size_t>(3 * t + 1)]);
        const size_t i2 = static_cast<size_t>(triangles[static_cast<size_t>(3 * t + 2)]);
        Footprint fp;
        if (!Setup(toWorld.MultiplyPoint3x4(vertices[i0]), toWorld.MultiplyPoint3x4(vertices[i1]),
                   toWorld.MultiplyPoint3x4(vertices[i2]), uvs[i0], uvs[i1], uvs[i2], stamp, width, height, fp))
            continue;
        ++result.triangles;
        _footprints.push_back(fp);
        for (int y = fp.iy0; y <= fp.iy1; ++y) {
            const float qy = static_cast<float>(y) + 0.5f - fp.t0.y;
            const uint32_t rowStart = static_cast<uint32_t>(y) * static_cast<uint32_t>(width);
            for (int x = fp.ix0; x <= fp.ix1; ++x) {
                const float qx = static_cast<float>(x) + 0.5f - fp.t0.x;
                const float b1 = fp.inv00 * qx + fp.inv01 * qy;
                const float b2 = fp.inv10 * qx + fp.inv11 * qy;
                if (!(b1 >= 0.0f && b2 >= 0.0f && b1 + b2 <= 1.0f)) continue;
                const uint32_t texel = rowStart + static_cast<uint32_t>(x);
                if (!MarkOnce(texel) || (mask && !mask[texel])) continue;
                const Vector3 d = fp.w0 + fp.e1 * b1 + fp.e2 * b2 - stamp.center;
                const float d2 = Vector3::Dot(d, d);
                if (d2 <= r2 && Blend(pixels[texel], stamp, d2)) ++result.texels;
            }
        }
    }

    // Then the margins. A texel of a footprint that the first pass left out lies outside the sphere (the inner
    // range holds every texel that can be inside) and is claimed here so that no neighbour's margin paints it; what
    // stays unclaimed is texture that no triangle covers, a thin ring at most on a layout without gaps.
    for (size_t f = 0; f < _footprints.size(); ++f) {
        const Footprint& fp = _footprints[f];
        for (int y = fp.y0; y <= fp.y1; ++y) {
            const float qy = static_cast<float>(y) + 0.5f - fp.t0.y;
            const uint32_t rowStart = static_cast<uint32_t>(y) * static_cast<uint32_t>(width);
            for (int x = fp.x0; x <= fp.x1; ++x) {
                const uint32_t texel = rowStart + static_cast<uint32_t>(x);
                if (_marks[texel] == _stroke) continue;
                const float qx = static_cast<float>(x) + 0.5f - fp.t0.x;
                const float b1 = fp.inv00 * qx + fp.inv01 * qy;
                const float b2 = fp.inv10 * qx + fp.inv11 * qy;
                if (b1 >= 0.0f && b2 >= 0.0f && b1 + b2 <= 1.0f) {
                    _marks[texel] = _stroke;
                    continue;
                }
                float v, w;
                const Vector2 q(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float uv2 = ClosestOnTriangle(q, fp.t0, fp.t1, fp.t2, v, w);
                if (uv2 <= margin2) _margin.push_back({texel, uv2, v, w, static_cast<int>(f)});
            }
        }
    }

    // Margin texels that no triangle covers take the nearest footprint's point. A texel covered by a triangle that
    // was not painted belongs to that triangle, whose surface there is out of reach.
    std::sort(_margin.begin(), _margin.end(), [](const MarginHit& a, const MarginHit& b) {
        return a.texel != b.texel ? a.texel < b.texel : a.uvDistance2 < b.uvDistance2;
    });
    for (size_t i = 0; i < _margin.size(); ++i) {
        const MarginHit& hit = _margin[i];
        if (i > 0 && _margin[i - 1].texel == hit.texel) continue;
        if (!MarkOnce(hit.texel)) continue;
        const float u =
            (static_cast<float>(hit.texel % static_cast<uint32_t>(width)) + 0.5f) / static_cast<float>(width);
        const float v =
            (static_cast<float>(hit.texel / static_cast<uint32_t>(width)) + 0.5f) / static_cast<float>(height);
        if (Covered(model.TextureTree(), uvs, triangles, Vector2(u, v), _covering)) continue;
        if (mask && !MarkedNear(mask, hit.texel, width, height)) continue;
        const Footprint& fp = _footprints[static_cast<size_t>(hit.footprint)];
        const Vector3 d = fp.w0 + fp.e1 * hit.b1 + fp.e2 * hit.b2 - stamp.center;
        const float d2 = Vector3::Dot(d, d);
        if (d2 <= r2 && Blend(pixels[hit.texel], stamp, d2)) ++result.texels;
    }

    if (result.texels > 0) {
        // Every texel a stroke writes lies in some footprint (margin included); only those go to the card. The
        // footprints are gathered into the boxes of the runs of columns they cover, so a stroke over the seam of
        // the texture makes two boxes, one at each edge, instead of one as wide as the texture.
        _columns.clear();
        for (const Footprint& fp : _footprints)
            _columns.push_back({fp.x0, fp.y0, fp.x1 - fp.x0 + 1, fp.y1 - fp.y0 + 1});
        std::sort(_columns.begin(), _columns.end(),
                  [](const RenderTexture::TexelRect& a, const RenderTexture::TexelRect& b) { return a.x < b.x; });
        std::vector<RenderTexture::TexelRect> boxes;
        for (const RenderTexture::TexelRect& r : _columns) {
            if (!boxes.empty() && r.x <= boxes.back().x + boxes.back().width) {
                RenderTexture::TexelRect& box = boxes.back();
                const int y0 = std::min(box.y, r.y), y1 = std::max(box.y + box.height, r.y + r.height);
                box.width = std::max(box.x + box.width, r.x + r.width) - box.x;
                box.y = y0;
                box.height = y1 - y0;
            } else {
                boxes.push_back(r);
            }
        }
        target.MarkModified(boxes);
    }
    return result;
}

} // namespace eng
