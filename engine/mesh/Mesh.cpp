/*
 * Holds a mesh's vertices, normals, texture coordinates and triangles, keeps bounds, highest index
 * and version numbers in step with them, and builds ready-made shapes. Vertex and triangle setters
 * refuse unfit input with a warning and change nothing. A position setter first calls
 * PrepareNormals, then writes, refreshes bounds and version, and last lets the normals follow the
 * moved vertices. The Create functions fill plain arrays, directly or through FromSphereLayout,
 * and hand them to FromArrays.
 */
#include "mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "core/Log.h"
#include "math/MathF.h"
#include "mesh/RenderVersion.h"

namespace eng {

// Stamps all three versions with one number, so positions, normals and layout all count as
// changed, and drops the partial record, which no longer describes the difference.
void Mesh::Touch() {
    _version = NextRenderVersion();
    _layoutVersion = _version;
    _normalsVersion = _version;
    _positionChange = PositionChange();
}

// Leaves _layoutVersion and _normalsVersion alone, which lets PrepareNormals keep what it built
// across moves. The record is blanked here, so callers fill it in only after this call.
void Mesh::TouchPositions() {
    _version = NextRenderVersion();
    _positionChange = PositionChange();
}

// Only the versions and the change record move here; bounds and the highest index stay as last
// computed.
void Mesh::MarkModified() {
    Touch();
}

void Mesh::UpdateHighestIndex() {
    // With no triangles, -1 lets every vertex count pass AcceptsVertexCount, even zero.
    _highestIndex = _triangles.empty() ? -1 : *std::max_element(_triangles.begin(), _triangles.end());
}

// Shrinking is refused while a triangle points past the new end: with a highest index of 9, ten
// positions pass and nine do not.
bool Mesh::AcceptsVertexCount(size_t count) const {
    // The highest index is kept from when the triangles were set, so a deforming mesh never scans its indices.
    if (_highestIndex < static_cast<int>(count)) return true;
    Log::Warning(Format("Mesh {0}: {1} positions given but the triangles use vertex {2}; ignored", Name(), count,
                        _highestIndex));
    return false;
}

// Call it once _vertices holds the new positions, because the bounds are read from there. A new
// count changes the layout too, so Touch makes PrepareNormals build again before the next move.
void Mesh::PositionsChanged(bool sameCount) {
    RecalculateBounds();
    if (sameCount)
        TouchPositions();
    else
        Touch();
}

// Must run before positions are overwritten: _normalFollow is built from the old positions and the
// normals that belong to them. Returns false, leaving the normals alone, without one normal per
// vertex or without triangles.
bool Mesh::PrepareNormals() {
    if (_normals.size() != _vertices.size() || _triangles.empty()) return false;
    // SetNormals, SetTriangles and RecalculateNormals end in Touch, so each of them forces a new
    // build here; moves that keep the vertex count do not.
    if (_normalFollowLayout != _layoutVersion || !_normalFollow.BuiltFor(_vertices.size())) {
        _normalFollow.Build(_vertices, _normals, _triangles);
        _normalFollowLayout = _layoutVersion;
        // From now on every normal is the one the whole pass gives, so a place the move did not reach does not
        // differ in kind from one it did (a generator's exact normals would).
        _normalFollow.UpdateAll(_vertices, _triangles, _normals);
        // The pass above rewrote the whole array, so the next RecordNormalChange must report the
        // full range, however few vertices move.
        _allNormalsChanged = true;
    }
    return true;
}

// Fills _changed with the ascending indices whose bits differ. Both arrays must have the same
// length, and _vertices must still hold the old positions. As bits are compared, 0 and -0 count as
// different, while a NaN with the same bits counts as unchanged.
void Mesh::ListChanged(const std::vector<Vector3>& next) {
    // Blocks that did not change are passed over at the speed of comparing memory; a whole array given again
    // with a few vertices moved costs little more than that.
    constexpr size_t Block = 64;
    _changed.clear();
    const size_t n = next.size();
    for (size_t b = 0; b < n; b += Block) {
        const size_t e = std::min(n, b + Block);
        if (std::memcmp(&_vertices[b], &next[b], (e - b) * sizeof(Vector3)) == 0) continue;
        for (size_t i = b; i < e; ++i)
            if (std::memcmp(&_vertices[i], &next[i], sizeof(Vector3)) != 0) _changed.push_back(static_cast<int>(i));
    }
}

void Mesh::NormalsFollowChanged(uint64_t since) {
    int lo = 0, hi = -1;
    // Above a quarter of the vertices the whole pass runs instead: of 1000, 250 moved ones are
    // still followed locally, 251 are not.
    if (_changed.size() * 4 > _vertices.size()) {
        _normalFollow.UpdateAll(_vertices, _triangles, _normals);
        _allNormalsChanged = true;
    } else if (!_changed.empty()) {
        _normalFollow.UpdateAround(_changed, _vertices, _triangles, _normals, lo, hi);
    }
    RecordNormalChange(since, lo, hi);
}

bool Mesh::SetVertices(std::vector<Vector3>&& vertices) {
    if (!AcceptsVertexCount(vertices.size())) return false;
    const bool sameCount = vertices.size() == _vertices.size();
    const bool follow = sameCount && PrepareNormals();
    // The comparison needs the old positions, which the move below replaces.
    if (follow) ListChanged(vertices);
    _vertices = std::move(vertices);
    // Read before PositionsChanged replaces it: the recorded normal range counts from this
    // version.
    const uint64_t since = _version;
    PositionsChanged(sameCount);
    if (follow) NormalsFollowChanged(since);
    return true;
}

// Copies only the vertices that differ when normals follow, and otherwise reuses the present
// storage where it is large enough.
bool Mesh::SetVertices(const std::vector<Vector3>& vertices) {
    if (!AcceptsVertexCount(vertices.size())) return false;
    const bool sameCount = vertices.size() == _vertices.size();
    const bool follow = sameCount && PrepareNormals();
    if (follow) {
        // The others are equal to the bit already.
        ListChanged(vertices);
        for (int i : _changed)
            _vertices[static_cast<size_t>(i)] = vertices[static_cast<size_t>(i)];
    } else {
        _vertices.assign(vertices.begin(), vertices.end());
    }
    const uint64_t since = _version;
    PositionsChanged(sameCount);
    if (follow) NormalsFollowChanged(since);
    return true;
}

bool Mesh::SetVertexRange(int first, std::span<const Vector3> positions) {
    // The room left is found by subtraction once first is known to be in the array, so no sum can
    // wrap: with 10 vertices and first 8, two positions fit and three are refused.
    if (first < 0 || static_cast<size_t>(first) > _vertices.size() ||
        positions.size() > _vertices.size() - static_cast<size_t>(first)) {
        Log::Warning(Format("Mesh {0}: positions {1} to {2} given for {3} vertices; ignored", Name(), first,
                            static_cast<size_t>(first) + positions.size(), _vertices.size()));
        return false;
    }
    // Nothing moved, so the version stays; the boxes below also need a first element to start
    // from.
    if (positions.empty()) return true;
    const bool follow = PrepareNormals();
    Vector3* target = _vertices.data() + first;
    MovedBoxes moved(target[0], positions[0]);
    for (size_t i = 0; i < positions.size(); ++i) {
        moved.Add(target[i], positions[i]);
        target[i] = positions[i];
    }
    const int count = static_cast<int>(positions.size());
    RecordPositionChange(first, count, moved);
    if (follow) {
        int lo = 0, hi = -1;
        _normalFollow.UpdateAroundRange(first, count, _vertices, _triangles, _normals, lo, hi);
        RecordNormalChange(_positionChange.since, lo, hi);
    }
    return true;
}

// All indices are checked before the first write, so a bad one leaves the mesh untouched. They may
// come in any order; when one repeats, its last position stands.
bool Mesh::SetVertexSubset(std::span<const int> indices, std::span<const Vector3> positions) {
    const size_t count = _vertices.size();
    bool valid = indices.size() == positions.size();
    int first = static_cast<int>(count), last = -1;
    for (size_t k = 0; valid && k < indices.size(); ++k) {
        const int i = indices[k];
        valid = i >= 0 && static_cast<size_t>(i) < count;
        first = std::min(first, i);
        last = std::max(last, i);
    }
    if (!valid) {
        Log::Warning(Format("Mesh {0}: {1} positions given for a list of {2} vertices, not all of its {3}; ignored",
                            Name(), positions.size(), indices.size(), count));
        return false;
    }
    if (indices.empty()) return true;
    const bool follow = PrepareNormals();
    MovedBoxes moved(_vertices[static_cast<size_t>(indices[0])], positions[0]);
    for (size_t k = 0; k < indices.size(); ++k) {
        Vector3& target = _vertices[static_cast<size_t>(indices[k])];
        moved.Add(target, positions[k]);
        target = positions[k];
    }
    // The record holds one run from the lowest to the highest index: 3, 90 and 7 give first 3 and
    // count 88, unmoved vertices included.
    RecordPositionChange(first, last - first + 1, moved);
    if (follow) {
        int lo = 0, hi = -1;
        _normalFollow.UpdateAround(indices, _vertices, _triangles, _normals, lo, hi);
        RecordNormalChange(_positionChange.since, lo, hi);
    }
    return true;
}

void Mesh::RecordPositionChange(int first, int count, const MovedBoxes& moved) {
    // Where the moved vertices were lay strictly inside the box, so other vertices hold every face of it and it
    // cannot shrink: it only grows to take in where they are now (exactly what a full pass would find). Anything
    // else (a vertex leaving a face, a position that is not finite) is worked out again over all vertices.
    const Vector3 boxMin = _lowest, boxMax = _highest;
    const Vector3 oldLo = moved.oldLo, oldHi = moved.oldHi;
    // In a box from 0 to 10 on x, a vertex at 10 may be the only one holding that face, while one
    // at 9 moving to 12 just stretches the box to 12.
    const bool wasInside = oldLo.x > boxMin.x && oldLo.y > boxMin.y && oldLo.z > boxMin.z && oldHi.x < boxMax.x &&
                           oldHi.y < boxMax.y && oldHi.z < boxMax.z;
    if (wasInside && moved.finite) {
        const Vector3 lo = Vector3::Min(boxMin, moved.newLo), hi = Vector3::Max(boxMax, moved.newHi);
        if (lo != boxMin || hi != boxMax) {
            _lowest = lo, _highest = hi;
            _bounds = Bounds::FromMinMax(lo, hi);
        }
    } else {
        RecalculateBounds();
    }
    // TouchPositions replaces _version and blanks the record, so the old number is read first and
    // the record written last. Its box takes in both the old and the new places of the moved
    // vertices.
    const uint64_t since = _version;
    TouchPositions();
    _positionChange = {since, first, count, Vector3::Min(moved.oldLo, moved.newLo),
                       Vector3::Max(moved.oldHi, moved.newHi)};
}

// Completes the record that the position change has just made, so it must come second. hi is
// inclusive: lo 5 and hi 9 give a count of 5, and lo above hi means that no normal changed.
void Mesh::RecordNormalChange(uint64_t since, int lo, int hi) {
    // A whole pass since the last record overrides the given range, once.
    if (_allNormalsChanged) lo = 0, hi = VertexCount() - 1;
    _allNormalsChanged = false;
    // Normals that did not move still count as followed, so a copy knows it has nothing more to fetch.
    _positionChange.normalsSince = since;
    if (lo > hi) return;
    _positionChange.normalsFirst = lo;
    _positionChange.normalsCount = hi - lo + 1;
    _normalsVersion = _version;
}

// Any length is stored as given; PrepareNormals later compares it with the vertex count.
void Mesh::SetNormals(std::vector<Vector3> normals) {
    _normals = std::move(normals);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> uvs) {
    _uvs = std::move(uvs);
    Touch();
}

// Set the vertices first, as each index is checked against the present count. The old triangles
// stay until the whole list has passed; an empty list passes and lifts the limit on later vertex
// counts.
bool Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Warning(
            Format("Mesh {0}: {1} triangle indices is not a multiple of three; ignored", Name(), triangles.size()));
        return false;
    }
    const int count = VertexCount();
    for (int index : triangles)
        if (index < 0 || index >= count) {
            Log::Warning(
                Format("Mesh {0}: triangle index {1} is outside the {2} vertices; ignored", Name(), index, count));
            return false;
        }
    _triangles = std::move(triangles);
    UpdateHighestIndex();
    Touch();
    return true;
}

// Sums each triangle's normal into its three corners, then scales the sums to length 1. Corners
// are joined by index, not by place, so duplicated vertices along a seam or hard edge keep
// separate normals. A vertex in no triangle ends with a zero normal.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> normals(_vertices.size(), Vector3::Zero());
    for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        const int ia = _triangles[t], ib = _triangles[t + 1], ic = _triangles[t + 2];
        const Vector3 a = _vertices[ia];
        // The cross product's length is twice the triangle's area, which weights the sum.
        const Vector3 n = Vector3::Cross(_vertices[ib] - a, _vertices[ic] - a);
        normals[ia] = normals[ia] + n;
        normals[ib] = normals[ib] + n;
        normals[ic] = normals[ic] + n;
    }
    for (Vector3& n : normals)
        n = n.Normalized();
    _normals = std::move(normals);
    Touch();
}

namespace {
#if defined(__SSE2__)
// The smallest and largest coordinates four vertices at a time (three registers hold x y z x | y z x y | z x y z),
// in lanes seeded with the first vertex, so a NaN is passed over (or, first, kept) as the one-by-one loop does.
bool FastMinMax(const std::vector<Vector3>& vertices, Vector3& lo, Vector3& hi) {
    // Needs at least one vertex, which RecalculateBounds makes sure of.
    const Vector3 v0 = vertices[0];
    const float* f = &vertices[0].x;
    __m128 lo0 = _mm_setr_ps(v0.x, v0.y, v0.z, v0.x), lo1 = _mm_setr_ps(v0.y, v0.z, v0.x, v0.y),
           lo2 = _mm_setr_ps(v0.z, v0.x, v0.y, v0.z);
    __m128 hi0 = lo0, hi1 = lo1, hi2 = lo2;
    size_t i = 0;
    for (; i + 4 <= vertices.size(); i += 4) {
        // Four vertices are twelve floats: a takes x0 y0 z0 x1, b takes y1 z1 x2 y2, and c takes
        // z2 x3 y3 z3.
        const __m128 a = _mm_loadu_ps(f + 3 * i), b = _mm_loadu_ps(f + 3 * i + 4), c = _mm_loadu_ps(f + 3 * i + 8);
        // Operand order matters: these instructions return the second operand when either is NaN,
        // so the running value has to come second.
        lo0 = _mm_min_ps(a, lo0), lo1 = _mm_min_ps(b, lo1), lo2 = _mm_min_ps(c, lo2);
        hi0 = _mm_max_ps(a, hi0), hi1 = _mm_max_ps(b, hi1), hi2 = _mm_max_ps(c, hi2);
    }
    float l[12], h[12];
    _mm_storeu_ps(l, lo0), _mm_storeu_ps(l + 4, lo1), _mm_storeu_ps(l + 8, lo2);
    _mm_storeu_ps(h, hi0), _mm_storeu_ps(h + 4, hi1), _mm_storeu_ps(h + 8, hi2);
    float out[6] = {l[0], l[1], l[2], h[0], h[1], h[2]};
    // Stored in a row, lane k holds coordinate k % 3, so lanes 0, 3, 6 and 9 all fold into x.
    for (int k = 3; k < 12; ++k) {
        out[k % 3] = std::min(out[k % 3], l[k]);
        out[3 + k % 3] = std::max(out[3 + k % 3], h[k]);
    }
    for (; i < vertices.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            out[k] = std::min(out[k], (&vertices[i].x)[k]);
            out[3 + k] = std::max(out[3 + k], (&vertices[i].x)[k]);
        }
    // A zero result takes the sign of the first coordinate equal to zero, as the one-by-one loop keeps.
    for (int k = 0; k < 6; ++k)
        if (out[k] == 0.0f) {
            auto first =
                std::find_if(vertices.begin(), vertices.end(), [k](const Vector3& v) { return (&v.x)[k % 3] == 0.0f; });
            out[k] = (&first->x)[k % 3];
        }
    lo = Vector3(out[0], out[1], out[2]);
    hi = Vector3(out[3], out[4], out[5]);
    return true;
}
#endif
} // namespace

// Keeps the exact corners in _lowest and _highest beside _bounds, because RecordPositionChange
// compares moved vertices against them.
void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
#if defined(__SSE2__)
    static_assert(sizeof(Vector3) == 3 * sizeof(float), "positions are read as a run of floats");
    Vector3 fastLo, fastHi;
    if (FastMinMax(_vertices, fastLo, fastHi)) {
        _lowest = fastLo, _highest = fastHi;
        _bounds = Bounds::FromMinMax(fastLo, fastHi);
        return;
    }
#endif
    Vector3 lo = _vertices[0];
    Vector3 hi = _vertices[0];
    for (const Vector3& v : _vertices) {
        lo = Vector3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
        hi = Vector3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
    }
    _lowest = lo, _highest = hi;
    _bounds = Bounds::FromMinMax(lo, hi);
}

// The name is kept. _normalFollow is not reset, but the new _layoutVersion from Touch makes
// PrepareNormals rebuild it before it is used again.
void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uvs.clear();
    _triangles.clear();
    _highestIndex = -1;
    _bounds = Bounds();
    Touch();
}

// Copies the arrays together with the figures derived from them, so nothing is computed again.
// _normalFollow is left out, and Touch gives the copy versions of its own.
std::unique_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_unique<Mesh>();
    copy->_vertices = _vertices;
    copy->_normals = _normals;
    copy->_uvs = _uvs;
    copy->_triangles = _triangles;
    copy->_bounds = _bounds;
    copy->_lowest = _lowest;
    copy->_highest = _highest;
    copy->_highestIndex = _highestIndex;
    copy->SetName(Name());
    copy->Touch();
    return copy;
}

namespace {
// NaN, infinity, zero and negative values all take the fallback, which is itself returned
// unchecked.
float CheckedLength(float value, float fallback, const char* what) {
    if (std::isfinite(value) && value > 0.0f) return value;
    Log::Warning(Format("Mesh: {0} {1} is not a positive number; using {2}", what, value, fallback));
    return fallback;
}

// Unlike a bad length, a bad count moves to the nearest limit: with 3 to 4096, 1 becomes 3 and
// 5000 becomes 4096.
int CheckedCount(int value, int minimum, int maximum, const char* what) {
    if (value >= minimum && value <= maximum) return value;
    int chosen = std::clamp(value, minimum, maximum);
    Log::Warning(Format("Mesh: {0} {1} is outside {2}..{3}; using {4}", what, value, minimum, maximum, chosen));
    return chosen;
}

// A grid quad a (i, k), b (i + 1, k), c (i + 1, k + 1), d (i, k + 1) as two clockwise-front triangles facing
// Cross(d - a, b - a).
void AddQuad(std::vector<int>& triangles, int a, int b, int c, int d) {
    // Both triangles share the diagonal from a to c: corners 0, 1, 2, 3 give 0 3 2 and 0 2 1.
    triangles.insert(triangles.end(), {a, d, c, a, c, b});
}

// The triangles of a grid of `around` + 1 columns by `rings` + 1 rows whose first and last rows each gather at a
// pole (spheres and the shapes built on sphere directions).
std::vector<int> PoleGridTriangles(int around, int rings) {
    std::vector<int> triangles;
    // Each pole row gives one triangle per column and every other row two, so (rings - 1) * 6
    // indices per column; 4 columns and 2 rings need 24. rings must be at least 2, which the
    // callers' CheckedCount ensures.
    triangles.reserve(static_cast<size_t>(around) * static_cast<size_t>(rings - 1) * 6);
    const int row = around + 1;
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < around; ++i) {
            const int a = j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            // The quads touching a pole have one edge of zero length; only their other triangle is kept.
            if (j == 0)
                triangles.insert(triangles.end(), {a, d, c});
            else if (j == rings - 1)
                triangles.insert(triangles.end(), {a, d, b});
            else
                triangles.insert(triangles.end(), {a, d, b, d, c, b});
        }
    return triangles;
}
} // namespace

// Rows run from the bottom pole to the top, v going from 0 to 1 as the latitude goes from -90 to
// 90 degrees. 16 by 8 segments give 17 * 9 = 153 vertices: one extra column for the seam and a
// full row at each pole.
std::unique_ptr<Mesh> Mesh::CreateSphere(float radius, int longitudeSegments, int latitudeSegments) {
    radius = CheckedLength(radius, 0.5f, "sphere radius");
    const int around = CheckedCount(longitudeSegments, 3, 4096, "sphere longitude segments");
    const int rings = CheckedCount(latitudeSegments, 2, 4096, "sphere latitude segments");
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    const size_t count = static_cast<size_t>(around + 1) * static_cast<size_t>(rings + 1);
    positions.reserve(count);
    normals.reserve(count);
    uvs.reserve(count);
    for (int j = 0; j <= rings; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(rings);
        const float theta = (v - 0.5f) * math::Pi;
        const float y = std::sin(theta);
        const float ring = std::cos(theta);
        for (int i = 0; i <= around; ++i) {
            // u reaches 1 in the last column while phi returns to 0 there, because the sine of a
            // rounded full turn is not exactly 0 and the seam would not close to the bit.
            const float u = static_cast<float>(i) / static_cast<float>(around);
            // The last column repeats the first at u = 1, so the seam has its own texture coordinates.
            const float phi = (i == around ? 0.0f : u) * 2.0f * math::Pi;
            Vector3 n(ring * std::cos(phi), y, ring * std::sin(phi));
            // The cosine of a rounded quarter turn is not exactly 0, so the poles are set outright
            // and all columns meet in one point.
            if (j == 0) n = Vector3(0.0f, -1.0f, 0.0f);
            if (j == rings) n = Vector3(0.0f, 1.0f, 0.0f);
            normals.push_back(n);
            positions.push_back(n * radius);
            uvs.push_back(Vector2(u, v));
        }
    }
    return FromArrays(std::move(positions), std::move(normals), std::move(uvs), PoleGridTriangles(around, rings));
}

// Each face has four vertices of its own, 24 in all, because a shared corner could carry only one
// normal.
std::unique_ptr<Mesh> Mesh::CreateCube(float size) {
    const float h = CheckedLength(size, 1.0f, "cube size") * 0.5f;
    struct Face {
        Vector3 normal;
        Vector3 up;
    };
    const Face faces[6] = {
        {Vector3(0, 0, -1), Vector3(0, 1, 0)}, {Vector3(0, 0, 1), Vector3(0, 1, 0)},
        {Vector3(-1, 0, 0), Vector3(0, 1, 0)}, {Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(0, 1, 0), Vector3(0, 0, 1)},  {Vector3(0, -1, 0), Vector3(0, 0, -1)},
    };
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    for (const Face& f : faces) {
        // With the face's right = normal × up, Cross(up, right) is the normal, so the corners below wind clockwise
        // seen from outside.
        const Vector3 right = Vector3::Cross(f.normal, f.up);
        const int base = static_cast<int>(positions.size());
        const Vector2 corners[4] = {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};
        for (const Vector2& c : corners) {
            // Corner values 0 and 1 become -1 and 1 along the face's axes; for size 1 the first
            // face starts at (-0.5, -0.5, -0.5).
            positions.push_back((f.normal + right * (c.x * 2.0f - 1.0f) + f.up * (c.y * 2.0f - 1.0f)) * h);
            normals.push_back(f.normal);
            uvs.push_back(c);
        }
        AddQuad(triangles, base, base + 1, base + 2, base + 3);
    }
    return FromArrays(std::move(positions), std::move(normals), std::move(uvs), std::move(triangles));
}

// A grid centred on the origin at y = 0, facing up. Divisions count cells, so 2 by 1 gives 3 * 2 =
// 6 vertices, and the first cell uses a 0, b 1, c 4 and d 3.
std::unique_ptr<Mesh> Mesh::CreatePlane(float width, float depth, int divisionsX, int divisionsZ) {
    width = CheckedLength(width, 1.0f, "plane width");
    depth = CheckedLength(depth, 1.0f, "plane depth");
    const int nx = CheckedCount(divisionsX, 1, 4096, "plane divisions");
    const int nz = CheckedCount(divisionsZ, 1, 4096, "plane divisions");
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    for (int k = 0; k <= nz; ++k)
        for (int i = 0; i <= nx; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(nx);
            const float v = static_cast<float>(k) / static_cast<float>(nz);
            positions.push_back(Vector3((u - 0.5f) * width, 0.0f, (v - 0.5f) * depth));
            normals.push_back(Vector3::Up());
            uvs.push_back(Vector2(u, v));
        }
    std::vector<int> triangles;
    triangles.reserve(static_cast<size_t>(nx) * static_cast<size_t>(nz) * 6);
    const int row = nx + 1;
    for (int k = 0; k < nz; ++k)
        for (int i = 0; i < nx; ++i) {
            const int a = k * row + i;
            AddQuad(triangles, a, a + 1, a + row + 1, a + row);
        }
    return FromArrays(std::move(positions), std::move(normals), std::move(uvs), std::move(triangles));
}

// Stands in the xy plane, centred on the origin and facing -z. The corners go round as AddQuad
// expects: lower left, lower right, upper right, upper left.
std::unique_ptr<Mesh> Mesh::CreateQuad(float width, float height) {
    const float w = CheckedLength(width, 1.0f, "quad width") * 0.5f;
    const float h = CheckedLength(height, 1.0f, "quad height") * 0.5f;
    std::vector<int> triangles;
    AddQuad(triangles, 0, 1, 2, 3);
    return FromArrays({Vector3(-w, -h, 0), Vector3(w, -h, 0), Vector3(w, h, 0), Vector3(-w, h, 0)},
                      std::vector<Vector3>(4, Vector3(0, 0, -1)),
                      {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}, std::move(triangles));
}

namespace {

// The surface point in direction `dir` (a unit vector) of a solid that contains the origin and that every ray
// from the origin leaves once, given by its signed distance; found by halving the step until it is tighter than
// the float resolution at that distance.
template <class Distance>
Vector3 SurfaceAlong(Vector3 dir, float reach, const Distance& signedDistance) {
    // signedDistance must be negative at the origin and positive at reach. The crossing stays
    // between the two ends while each step halves the gap: from a reach of 2, ten steps leave
    // about 0.002.
    float inside = 0.0f, outside = reach;
    for (int step = 0; step < 40; ++step) {
        const float middle = 0.5f * (inside + outside);
        if (signedDistance(dir * middle) < 0.0f)
            inside = middle;
        else
            outside = middle;
    }
    return dir * (0.5f * (inside + outside));
}

// u is the turn about the y axis, and v goes from 0 at the bottom pole to 1 at the top. u may lie
// a little outside 0 to 1, which the tangent steps at the seam rely on.
Vector3 SphereDirection(float u, float v) {
    const float theta = (v - 0.5f) * math::Pi;
    const float phi = u * 2.0f * math::Pi;
    return Vector3(std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi));
}

} // namespace

// surface maps a unit direction to a point on the shape. It is called five times for each vertex
// off the poles, once for the point and four times for the tangents; with SurfaceAlong behind it
// that makes 200 distance evaluations.
template <class Surface>
std::unique_ptr<Mesh> Mesh::FromSphereLayout(int around, int rings, const Surface& surface) {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    const size_t count = static_cast<size_t>(around + 1) * static_cast<size_t>(rings + 1);
    positions.reserve(count);
    normals.reserve(count);
    uvs.reserve(count);
    // The normal comes from the surface's own tangents, a small step along u and v, so shapes without a formula
    // for it still shade smoothly across the seam; at a pole the tangent along u vanishes and the pole's direction
    // stands in.
    const float h = 1e-3f;
    for (int j = 0; j <= rings; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(rings);
        for (int i = 0; i <= around; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(around);
            // The last column samples at 0 like the first, so both get the same point and normal
            // and differ only in texture coordinates.
            const float uu = i == around ? 0.0f : u;
            Vector3 p = surface(SphereDirection(uu, v));
            Vector3 n;
            if (j == 0 || j == rings) {
                // The exact pole direction gives the whole row one point, so the cap closes.
                p = surface(Vector3(0.0f, j == 0 ? -1.0f : 1.0f, 0.0f));
                n = Vector3(0.0f, j == 0 ? -1.0f : 1.0f, 0.0f);
            } else {
                // Stepping to both sides keeps the tangent centred on the vertex. The product dv
                // by du points outwards: on a sphere at u = 0, v = 0.5, dv runs along +y and du
                // along +z, which gives +x.
                const Vector3 du = surface(SphereDirection(uu + h, v)) - surface(SphereDirection(uu - h, v));
                const Vector3 dv = surface(SphereDirection(uu, v + h)) - surface(SphereDirection(uu, v - h));
                // Each tangent is made unit first: their cross product is tiny on a small shape.
                n = Vector3::Cross(dv.Normalized(), du.Normalized()).Normalized();
            }
            positions.push_back(p);
            normals.push_back(n);
            uvs.push_back(Vector2(u, v));
        }
    }
    return FromArrays(std::move(positions), std::move(normals), std::move(uvs), PoleGridTriangles(around, rings));
}

// u runs round the main ring and v round the tube. Both wrap, so the last row and column repeat
// the first, and without poles every cell is a full quad. Radii 1 and 0.25 put the surface between
// 0.75 and 1.25 from the axis.
std::unique_ptr<Mesh> Mesh::CreateTorus(float majorRadius, float minorRadius, int segments, int sides) {
    majorRadius = CheckedLength(majorRadius, 1.0f, "torus major radius");
    minorRadius = CheckedLength(minorRadius, 0.25f, "torus minor radius");
    const int around = CheckedCount(segments, 3, 4096, "torus segments");
    const int tube = CheckedCount(sides, 3, 4096, "torus sides");
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    const size_t count = static_cast<size_t>(around + 1) * static_cast<size_t>(tube + 1);
    positions.reserve(count);
    normals.reserve(count);
    uvs.reserve(count);
    for (int k = 0; k <= tube; ++k) {
        const float v = static_cast<float>(k) / static_cast<float>(tube);
        const float theta = (k == tube ? 0.0f : v) * 2.0f * math::Pi;
        for (int i = 0; i <= around; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(around);
            const float phi = (i == around ? 0.0f : u) * 2.0f * math::Pi;
            const Vector3 n(std::cos(theta) * std::cos(phi), std::sin(theta), std::cos(theta) * std::sin(phi));
            const Vector3 centre(majorRadius * std::cos(phi), 0.0f, majorRadius * std::sin(phi));
            positions.push_back(centre + n * minorRadius);
            normals.push_back(n);
            uvs.push_back(Vector2(u, v));
        }
    }
    std::vector<int> triangles;
    triangles.reserve(static_cast<size_t>(around) * static_cast<size_t>(tube) * 6);
    const int row = around + 1;
    for (int k = 0; k < tube; ++k)
        for (int i = 0; i < around; ++i) {
            const int a = k * row + i;
            AddQuad(triangles, a, a + 1, a + row + 1, a + row);
        }
    return FromArrays(std::move(positions), std::move(normals), std::move(uvs), std::move(triangles));
}

// height is the straight part between the centres of the round ends, so radius 0.5 and height 1
// stand 2 units tall.
std::unique_ptr<Mesh> Mesh::CreateCapsule(float radius, float height, int longitudeSegments, int latitudeSegments) {
    radius = CheckedLength(radius, 0.5f, "capsule radius");
    height = CheckedLength(height, 1.0f, "capsule height");
    const int around = CheckedCount(longitudeSegments, 3, 4096, "capsule longitude segments");
    const int rings = CheckedCount(latitudeSegments, 2, 4096, "capsule latitude segments");
    const float half = 0.5f * height;
    // Twice the distance to the farthest surface point, the pole at half + radius, so the search
    // starts with its outer end outside.
    const float reach = 2.0f * (half + radius);
    return FromSphereLayout(around, rings, [&](Vector3 dir) {
        return SurfaceAlong(dir, reach, [&](Vector3 p) {
            // The nearest height on the core segment; distance from there less the radius gives
            // straight sides and round ends in one formula.
            const float y = std::clamp(p.y, -half, half);
            return (p - Vector3(0.0f, y, 0.0f)).Magnitude() - radius;
        });
    });
}

std::unique_ptr<Mesh> Mesh::CreateRoundedBox(Vector3 size, float radius, int longitudeSegments, int latitudeSegments) {
    size.x = CheckedLength(size.x, 1.0f, "rounded box width");
    size.y = CheckedLength(size.y, 1.0f, "rounded box height");
    size.z = CheckedLength(size.z, 1.0f, "rounded box depth");
    const float smallest = std::min({size.x, size.y, size.z});
    // Half the smallest side is the upper limit, where the inner core has no thickness left along
    // that side; beyond it core would turn negative.
    radius = std::min(CheckedLength(radius, 0.1f * smallest, "rounded box radius"), 0.5f * smallest);
    const int around = CheckedCount(longitudeSegments, 3, 4096, "rounded box longitude segments");
    const int rings = CheckedCount(latitudeSegments, 2, 4096, "rounded box latitude segments");
    // Half the size of the inner box that the radius grows outwards: a side of 1 with radius 0.1
    // gives 0.4.
    const Vector3 core = size * 0.5f - Vector3(radius, radius, radius);
    const float reach = size.Magnitude();
    return FromSphereLayout(around, rings, [&](Vector3 dir) {
        return SurfaceAlong(dir, reach, [&](Vector3 p) {
            // Taking absolute values folds all eight corners onto one. For sides of 1 and radius
            // 0.1 the centre has q = -0.4 on each axis and gives -0.4 - 0.1 = -0.5, its depth
            // below the faces; (0.5, 0, 0) gives 0.1 - 0.1 = 0, on the surface.
            const Vector3 q(std::abs(p.x) - core.x, std::abs(p.y) - core.y, std::abs(p.z) - core.z);
            const Vector3 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f));
            return outside.Magnitude() + std::min(std::max({q.x, q.y, q.z}), 0.0f) - radius;
        });
    });
}

std::unique_ptr<Mesh> Mesh::CreateBlob(float radius, float bumpiness, int bumps, int seed, int longitudeSegments,
                                       int latitudeSegments) {
    radius = CheckedLength(radius, 0.5f, "blob radius");
    // Unlike the radius, bumpiness and bumps are corrected without a warning; a bumpiness of 0
    // leaves a plain sphere.
    if (!std::isfinite(bumpiness) || bumpiness < 0.0f) bumpiness = 0.0f;
    bumps = std::clamp(bumps, 0, 64);
    const int around = CheckedCount(longitudeSegments, 3, 4096, "blob longitude segments");
    const int rings = CheckedCount(latitudeSegments, 2, 4096, "blob latitude segments");
    // The swellings' centres and sizes come from a small generator of our own, so a seed gives the same lump on
    // every machine.
    uint32_t state = 2166136261u ^ static_cast<uint32_t>(seed);
    auto next = [&state] {
        // Unsigned arithmetic wraps, so the seed fixes the whole sequence. The upper 24 bits fit a
        // float exactly, and the division gives a value from 0 up to but not including 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    std::vector<Vector3> centres;
    std::vector<float> weights;
    for (int k = 0; k < bumps; ++k) {
        // Each swelling takes three draws in a fixed order: height, turn, weight. Changing their
        // order or number would change the shape a seed gives. An even height with an even turn
        // spreads the centres evenly over the sphere.
        const float z = 2.0f * next() - 1.0f;
        const float a = 2.0f * math::Pi * next();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        centres.push_back(Vector3(r * std::cos(a), z, r * std::sin(a)));
        weights.push_back(0.5f + 0.5f * next());
    }
    return FromSphereLayout(around, rings, [&](Vector3 dir) {
        // Each swelling adds its full weight at its centre, where the dot product is 1, and about
        // 0.0025 of it a quarter turn away.
        float swell = 0.0f;
        for (size_t k = 0; k < centres.size(); ++k)
            swell += weights[k] * std::exp(-6.0f * (1.0f - Vector3::Dot(dir, centres[k])));
        // The cap limits the radius where swellings overlap: 0.5 with bumpiness 0.2 reaches at
        // most 0.5 * 1.3 = 0.65.
        return dir * (radius * (1.0f + bumpiness * std::min(swell, 1.5f)));
    });
}

// Takes the arrays over by move, and indices must already lie within the vertices. The highest
// index and bounds are derived here because later setters rely on both.
std::unique_ptr<Mesh> Mesh::FromArrays(std::vector<Vector3> positions, std::vector<Vector3> normals,
                                       std::vector<Vector2> uvs, std::vector<int> triangles) {
    // The generators make consistent arrays, so they skip the checks the public setters run.
    auto mesh = std::make_unique<Mesh>();
    mesh->_vertices = std::move(positions);
    mesh->_normals = std::move(normals);
    mesh->_uvs = std::move(uvs);
    mesh->_triangles = std::move(triangles);
    mesh->UpdateHighestIndex();
    mesh->RecalculateBounds();
    mesh->Touch();
    return mesh;
}

} // namespace eng
