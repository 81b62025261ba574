#include "surface/EvenMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "math/Vector2.h"

namespace SurfaceDeformation {

using eng::Vector2;
using eng::Vector3;

namespace {

constexpr float Pi = 3.14159265358979f;

// One piece of the outline a shape round the y axis is turned from, in the (distance from the axis, height)
// plane, walked upward with the outside on the right: a straight line or an arc turning left.
struct Piece {
    bool arc = false;
    Vector2 from, to; // a line's ends
    Vector2 centre;   // an arc's centre, radius and angles (increasing)
    float radius = 0, start = 0, end = 0;
    float Length() const { return arc ? radius * (end - start) : (to - from).Magnitude(); }
    // The point `s` along the piece and the outward normal there.
    void At(float s, Vector2& point, Vector2& normal) const {
        if (arc) {
            const float a = start + s / radius;
            normal = Vector2(std::cos(a), std::sin(a));
            point = centre + normal * radius;
        } else {
            const Vector2 t = (to - from).Normalized();
            point = from + t * s;
            normal = Vector2(t.y, -t.x);
        }
    }
};

Piece Line(Vector2 from, Vector2 to) {
    Piece p;
    p.from = from;
    p.to = to;
    return p;
}

Piece Arc(Vector2 centre, float radius, float startDeg, float endDeg) {
    Piece p;
    p.arc = true;
    p.centre = centre;
    p.radius = radius;
    p.start = startDeg * Pi / 180.0f;
    p.end = endDeg * Pi / 180.0f;
    return p;
}

struct Builder {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;

    int Add(Vector3 p, Vector3 n, Vector2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<int>(positions.size()) - 1;
    }
    // A triangle that fronts the way its corners' normals point (clockwise seen from outside).
    void Triangle(int a, int b, int c) {
        const Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        const Vector3 out = normals[a] + normals[b] + normals[c];
        if (Vector3::Dot(face, out) < 0.0f) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }
};

// A ring of vertices at one height: `count` steps round the axis, the first vertex repeated at the end so the
// texture's u runs 0..1; a ring on the axis (a pole) holds one vertex per step of its neighbour ring instead.
struct Ring {
    int first = 0;
    int count = 0;
    bool pole = false;
};

// Joins two neighbouring rings with triangles, walking both by texture u so every triangle is small.
void Stitch(Builder& b, const Ring& lower, const Ring& upper) {
    if (lower.pole || upper.pole) {
        const Ring& pole = lower.pole ? lower : upper;
        const Ring& ring = lower.pole ? upper : lower;
        for (int i = 0; i < ring.count; ++i)
            b.Triangle(pole.first + i, ring.first + i, ring.first + i + 1);
        return;
    }
    int i = 0, j = 0;
    while (i < lower.count || j < upper.count) {
        const float nextLower = static_cast<float>(i + 1) / static_cast<float>(lower.count);
        const float nextUpper = static_cast<float>(j + 1) / static_cast<float>(upper.count);
        if (j >= upper.count || (i < lower.count && nextLower < nextUpper)) {
            b.Triangle(lower.first + i, lower.first + i + 1, upper.first + j);
            ++i;
        } else {
            b.Triangle(lower.first + i, upper.first + j + 1, upper.first + j);
            ++j;
        }
    }
}

// A shape turned round the y axis from `pieces`; `closed` when the outline comes back to its start (a torus).
void Revolve(Builder& b, const std::vector<Piece>& pieces, bool closed, float spacing) {
    float length = 0.0f;
    for (const Piece& p : pieces)
        length += p.Length();
    const float rowStep = spacing * 0.8660254f;
    const int rows = std::max(closed ? 3 : 2, static_cast<int>(std::lround(length / rowStep)));
    struct Sample {
        Vector2 point, normal;
    };
    std::vector<Sample> samples;
    for (int k = 0; k <= rows; ++k) {
        float s = (closed && k == rows) ? 0.0f : length * static_cast<float>(k) / static_cast<float>(rows);
        Sample sample;
        size_t piece = 0;
        while (piece + 1 < pieces.size() && s > pieces[piece].Length()) {
            s -= pieces[piece].Length();
            ++piece;
        }
        pieces[piece].At(std::min(s, pieces[piece].Length()), sample.point, sample.normal);
        if (!closed && (k == 0 || k == rows)) sample.point.x = 0.0f;
        samples.push_back(sample);
    }
    auto countOf = [&](float rho) { return std::max(3, static_cast<int>(std::lround(2.0f * Pi * rho / spacing))); };
    std::vector<Ring> rings(samples.size());
    for (size_t k = 0; k < samples.size(); ++k) {
        const Sample& s = samples[k];
        const float v = static_cast<float>(k) / static_cast<float>(rows);
        Ring& ring = rings[k];
        ring.first = static_cast<int>(b.positions.size());
        ring.pole = s.point.x <= 1e-6f;
        if (ring.pole) {
            const size_t neighbour = k == 0 ? 1 : k - 1;
            ring.count = countOf(samples[neighbour].point.x);
            const Vector3 n(0.0f, s.normal.y >= 0.0f ? 1.0f : -1.0f, 0.0f);
            for (int i = 0; i < ring.count; ++i)
                b.Add(Vector3(0.0f, s.point.y, 0.0f), n,
                      Vector2((static_cast<float>(i) + 0.5f) / static_cast<float>(ring.count), v));
            continue;
        }
        ring.count = countOf(s.point.x);
        for (int i = 0; i <= ring.count; ++i) {
            const float u = static_cast<float>(i % ring.count) / static_cast<float>(ring.count);
            // The seam lies at the back (+z), away from the camera that looks at the model's front.
            const float phi = 2.0f * Pi * u;
            const float sx = std::sin(phi), cz = std::cos(phi);
            b.Add(Vector3(s.point.x * sx, s.point.y, s.point.x * cz),
                  Vector3(s.normal.x * sx, s.normal.y, s.normal.x * cz).Normalized(),
                  Vector2(static_cast<float>(i) / static_cast<float>(ring.count), v));
        }
    }
    for (size_t k = 0; k + 1 < rings.size(); ++k)
        Stitch(b, rings[k], rings[k + 1]);
}

// Coordinates across one face of a rounded box, from one outer edge to the other, spaced evenly along the
// surface once the face's bands are bent round the edges (a band of width r covers an eighth of a turn).
std::vector<float> FaceCoordinates(float half, float r, float spacing) {
    const float inner = half - r;
    const float length = 2.0f * inner + 2.0f * r * Pi * 0.25f;
    const int steps = std::max(2, static_cast<int>(std::lround(length / spacing)));
    std::vector<float> t(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const float s = length * static_cast<float>(i) / static_cast<float>(steps) - length * 0.5f;
        const float a = std::abs(s);
        const float value = a <= inner ? a : inner + r * std::tan(std::min((a - inner) / r, Pi * 0.25f));
        t[static_cast<size_t>(i)] = s < 0.0f ? -value : value;
    }
    t.front() = -half;
    t.back() = half;
    return t;
}

void RoundedBox(Builder& b, Vector3 size, float r, float spacing) {
    const float half[3] = {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
    const float inner[3] = {half[0] - r, half[1] - r, half[2] - r};
    // A square grid has fewer vertices per area than one of equal-sided triangles; a slightly finer step evens that.
    const float step = spacing * 0.93f;
    std::vector<float> coordinates[3];
    for (int a = 0; a < 3; ++a)
        coordinates[a] = FaceCoordinates(half[a], r, step);
    // Faces as (axis, side, cell of the 3 x 2 texture atlas): the front (toward -z) in the middle of the lower row.
    struct Face {
        int axis;
        float side;
        int column, row;
    };
    const Face faces[6] = {{2, -1, 1, 0}, {0, -1, 0, 0}, {0, 1, 2, 0}, {1, 1, 0, 1}, {2, 1, 1, 1}, {1, -1, 2, 1}};
    constexpr float Margin = 0.012f;
    for (const Face& f : faces) {
        const int ua = f.axis == 0 ? 2 : 0, va = f.axis == 1 ? 2 : 1;
        const std::vector<float>& cu = coordinates[ua];
        const std::vector<float>& cv = coordinates[va];
        const int first = static_cast<int>(b.positions.size());
        const int nu = static_cast<int>(cu.size()), nv = static_cast<int>(cv.size());
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                float q[3];
                q[f.axis] = f.side * half[f.axis];
                q[ua] = cu[static_cast<size_t>(i)];
                q[va] = cv[static_cast<size_t>(j)];
                float c[3], d[3];
                for (int a = 0; a < 3; ++a) {
                    c[a] = std::clamp(q[a], -inner[a], inner[a]);
                    d[a] = q[a] - c[a];
                }
                const Vector3 n = Vector3(d[0], d[1], d[2]).Normalized();
                const Vector3 p = Vector3(c[0], c[1], c[2]) + n * r;
                const float u = (static_cast<float>(f.column) + Margin +
                                 (1.0f - 2.0f * Margin) * static_cast<float>(i) / static_cast<float>(nu - 1)) /
                                3.0f;
                const float v = (static_cast<float>(f.row) + Margin +
                                 (1.0f - 2.0f * Margin) * static_cast<float>(j) / static_cast<float>(nv - 1)) /
                                2.0f;
                b.Add(p, n, Vector2(u, v));
            }
        for (int j = 0; j + 1 < nv; ++j)
            for (int i = 0; i + 1 < nu; ++i) {
                const int a = first + j * nu + i, bb = a + 1, c = a + nu, d = c + 1;
                // Split each quad along the diagonal that is shorter on the surface, so bent bands stay smooth.
                if ((b.positions[a] - b.positions[d]).SqrMagnitude() <=
                    (b.positions[bb] - b.positions[c]).SqrMagnitude()) {
                    b.Triangle(a, bb, d);
                    b.Triangle(a, d, c);
                } else {
                    b.Triangle(a, bb, c);
                    b.Triangle(bb, d, c);
                }
            }
    }
}

// Normals from the faces round each position (area-weighted), shared by the copies of a position on a seam.
void SmoothNormals(Builder& b) {
    struct Key {
        uint32_t x, y, z;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        size_t operator()(const Key& k) const { return (k.x * 73856093u) ^ (k.y * 19349663u) ^ (k.z * 83492791u); }
    };
    auto keyOf = [](Vector3 p) {
        Key k;
        std::memcpy(&k.x, &p.x, 4);
        std::memcpy(&k.y, &p.y, 4);
        std::memcpy(&k.z, &p.z, 4);
        return k;
    };
    std::unordered_map<Key, int, Hash> ids;
    std::vector<int> id(b.positions.size());
    for (size_t i = 0; i < b.positions.size(); ++i)
        id[i] = ids.emplace(keyOf(b.positions[i]), static_cast<int>(ids.size())).first->second;
    std::vector<Vector3> sum(ids.size());
    for (size_t t = 0; t + 2 < b.triangles.size(); t += 3) {
        const int a = b.triangles[t], c1 = b.triangles[t + 1], c2 = b.triangles[t + 2];
        const Vector3 face = Vector3::Cross(b.positions[c1] - b.positions[a], b.positions[c2] - b.positions[a]);
        for (int v : {a, c1, c2})
            sum[static_cast<size_t>(id[static_cast<size_t>(v)])] += face;
    }
    for (size_t i = 0; i < b.positions.size(); ++i) {
        const Vector3 n = sum[static_cast<size_t>(id[i])];
        if (n.SqrMagnitude() > 0.0f) b.normals[i] = n.Normalized();
    }
}

bool Positive(float value) {
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

std::unique_ptr<eng::Mesh> EvenMesh::Build(const ShapeRecipe& recipe, std::string& error) {
    const Vector3 s = recipe.size;
    if (!Positive(s.x) || !Positive(s.y) || !Positive(s.z) || s.x > 1000.0f || s.y > 1000.0f || s.z > 1000.0f) {
        error = "size must be positive (and at most 1000) along x, y and z";
        return nullptr;
    }
    if (!Positive(recipe.spacing)) {
        error = "spacing must be positive";
        return nullptr;
    }
    // A rough area (that of the box round the shape) bounds the vertex count before anything is built.
    const double area = 2.0 * (double(s.x) * s.y + double(s.y) * s.z + double(s.z) * s.x);
    if (area / (double(recipe.spacing) * recipe.spacing) > MaxVertices) {
        error = "spacing " + std::to_string(recipe.spacing) + " is too fine for the size: more than " +
                std::to_string(MaxVertices) + " vertices";
        return nullptr;
    }
    Builder b;
    const float spacing = recipe.spacing;
    const std::string& kind = recipe.shape;
    if (kind == "sphere" || kind == "blob") {
        const float r = s.x * 0.5f;
        Revolve(b, {Arc(Vector2(0, 0), r, -90, 90)}, false, spacing);
        if (kind == "blob") {
            if (!std::isfinite(recipe.bumpiness) || recipe.bumpiness < 0.0f || recipe.bumpiness > 1.0f ||
                recipe.bumps < 0 || recipe.bumps > 64) {
                error = "bumpiness must lie in 0..1 and bumps in 0..64";
                return nullptr;
            }
            // The swellings: directions and strengths from the seed, the same every time.
            uint32_t state = static_cast<uint32_t>(recipe.seed) * 2654435761u + 12345u;
            auto next = [&] {
                state = state * 1664525u + 1013904223u;
                return static_cast<float>(state >> 8) / 16777216.0f;
            };
            std::vector<Vector3> centres;
            std::vector<float> strengths;
            for (int k = 0; k < recipe.bumps; ++k) {
                const float z = next() * 2.0f - 1.0f, a = next() * 2.0f * Pi;
                const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
                centres.emplace_back(ring * std::cos(a), z, ring * std::sin(a));
                strengths.push_back(0.5f + 0.5f * next());
            }
            for (Vector3& p : b.positions) {
                const Vector3 d = p.Normalized();
                float grow = 0.0f;
                for (size_t k = 0; k < centres.size(); ++k)
                    grow += strengths[k] * std::exp(-6.0f * (1.0f - Vector3::Dot(d, centres[k])));
                p = d * (r * (1.0f + recipe.bumpiness * std::min(grow, 1.5f)));
            }
            SmoothNormals(b);
        }
    } else if (kind == "capsule") {
        const float r = s.x * 0.5f, straight = std::max(0.0f, s.y * 0.5f - r);
        Revolve(b,
                {Arc(Vector2(0, -straight), r, -90, 0), Line(Vector2(r, -straight), Vector2(r, straight)),
                 Arc(Vector2(0, straight), r, 0, 90)},
                false, spacing);
    } else if (kind == "cylinder") {
        const float r = s.x * 0.5f, h = s.y * 0.5f;
        const float e = std::clamp(recipe.rounding, 0.0f, std::min(r, h));
        if (!Positive(e)) {
            error = "a cylinder's rounding must be positive";
            return nullptr;
        }
        std::vector<Piece> pieces;
        if (r - e > 1e-4f) pieces.push_back(Line(Vector2(0, -h), Vector2(r - e, -h)));
        pieces.push_back(Arc(Vector2(r - e, -h + e), e, -90, 0));
        if (h - e > 1e-4f) pieces.push_back(Line(Vector2(r, -h + e), Vector2(r, h - e)));
        pieces.push_back(Arc(Vector2(r - e, h - e), e, 0, 90));
        if (r - e > 1e-4f) pieces.push_back(Line(Vector2(r - e, h), Vector2(0, h)));
        Revolve(b, pieces, false, spacing);
    } else if (kind == "torus") {
        const float tube = s.y * 0.5f, major = s.x * 0.5f - tube;
        if (!(major > tube * 1.05f)) {
            error = "a torus needs a hole: its diameter (size x) must be well over twice its thickness (size y)";
            return nullptr;
        }
        Revolve(b, {Arc(Vector2(major, 0), tube, -90, 270)}, true, spacing);
    } else if (kind == "roundedbox") {
        const float smallest = std::min({s.x, s.y, s.z}) * 0.5f;
        const float e = std::min(recipe.rounding, smallest);
        if (!Positive(e)) {
            error = "a rounded box's rounding must be positive";
            return nullptr;
        }
        RoundedBox(b, s, e, spacing);
    } else {
        error = "unknown shape \"" + kind + "\" (expected sphere, blob, capsule, cylinder, torus or roundedbox)";
        return nullptr;
    }
    auto mesh = std::make_unique<eng::Mesh>();
    mesh->SetVertices(std::move(b.positions));
    mesh->SetNormals(std::move(b.normals));
    mesh->SetUVs(std::move(b.uvs));
    mesh->SetTriangles(std::move(b.triangles));
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace SurfaceDeformation
