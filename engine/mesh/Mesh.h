#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "data/Asset.h"
#include "math/Bounds.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "mesh/VertexNormals.h"

namespace eng {

/// Triangle mesh data: vertex positions, normals and texture coordinates, and triangles as vertex index triples.
/// Every change bumps Version(), which is how the graphics backend (and the paint kit's triangle hierarchy) knows
/// to refresh its copy. Normals and texture coordinates are optional: when their count differs from the vertex
/// count the backend treats them as absent (normals (0, 1, 0), uv (0, 0)). When the positions of a mesh with
/// normals move (same vertex count), the normals around the moved vertices follow the new shape (see
/// VertexNormals): only those, without a pass over the whole mesh.
class Mesh : public Asset {
public:
    Mesh() = default;

    /// Vertex positions in the mesh's local space.
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    /// Replaces the positions (marks the mesh for upload); the bounds follow. Fewer positions than the triangles
    /// use are refused with a warning (the old ones stay; call Clear() or SetTriangles first to shrink).
    bool SetVertices(std::vector<Vector3>&& vertices);
    /// As above, copying into the mesh's own storage (no allocation when the count stays).
    bool SetVertices(const std::vector<Vector3>& vertices);
    /// Replaces the positions from vertex `first` on with `positions` (a range outside the vertices is refused
    /// with a warning). The mesh remembers the range and the box its vertices were in and are in now, so copies of
    /// the mesh elsewhere (the graphics card's, triangle hierarchies) refresh only that part.
    bool SetVertexRange(int first, std::span<const Vector3> positions);
    /// Moves the listed vertices: vertex indices[k] to positions[k] (a list that names a vertex outside the mesh,
    /// or whose two spans differ in length, is refused with a warning and nothing moves). For a few scattered
    /// vertices this is much cheaper than a range: only the listed ones are copied and bounded. The change is
    /// recorded as the range from the lowest to the highest index listed, with the box the listed vertices were in
    /// and are in now (the others in that range did not move).
    bool SetVertexSubset(std::span<const int> indices, std::span<const Vector3> positions);

    /// The latest change of positions alone: taken when Version() was `since`, vertices [first, first + count),
    /// of which all that moved lay within the box [min, max] (exact corners) before and after. A copy last brought up
    /// to date at Version() `since` needs to refresh only that; any other change (or SetVertices) leaves `since` at 0.
    /// The normals that followed the move are [normalsFirst, normalsFirst + normalsCount) (none: count 0); a copy
    /// whose normals were up to date at Version() `normalsSince` needs only those (0: refresh them whole). A whole
    /// array of positions (SetVertices) leaves `since` at 0 but records its normals.
    struct PositionChange {
        uint64_t since = 0;
        int first = 0;
        int count = 0;
        Vector3 min;
        Vector3 max;
        uint64_t normalsSince = 0;
        int normalsFirst = 0;
        int normalsCount = 0;
    };
    /// See PositionChange.
    const PositionChange& LastPositionChange() const { return _positionChange; }
    /// Vertex normals (one per vertex, or none).
    const std::vector<Vector3>& Normals() const { return _normals; }
    void SetNormals(std::vector<Vector3> normals);
    /// The Version() at which the normals last changed (set, recalculated, or following moved positions).
    uint64_t NormalsVersion() const { return _normalsVersion; }
    /// Texture coordinates (one per vertex, or none); (0, 0) is the bottom-left of a picture.
    const std::vector<Vector2>& UVs() const { return _uvs; }
    void SetUVs(std::vector<Vector2> uvs);
    /// Triangles: three vertex indices each, clockwise as seen from the front (the world is left-handed), so
    /// the face normal is Cross(b - a, c - a).
    const std::vector<int>& Triangles() const { return _triangles; }
    /// Replaces the triangles. Indices outside the vertex list and a length that is not a multiple of three are
    /// refused with a warning (the old triangles stay).
    bool SetTriangles(std::vector<int> triangles);

    /// Number of vertices.
    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    /// Number of triangles.
    int TriangleCount() const { return static_cast<int>(_triangles.size() / 3); }

    /// Sets each vertex normal to the normalised sum of the area-weighted normals of the triangles using it.
    void RecalculateNormals();
    /// Whether the normals follow moved positions (one per vertex, and triangles to take them from); when they do,
    /// builds the grouping they need for the current layout, from the shape as it is, unless it is built already.
    /// The first move does it otherwise: a caller that knows moves will come (a deformable level) calls it at
    /// set-up, so no step pays for the whole mesh.
    bool PrepareNormals();
    /// Recomputes the local bounds from the positions (SetVertices does this too).
    void RecalculateBounds();
    /// Local-space bounds of the positions.
    Bounds GetBounds() const { return _bounds; }
    /// Grows on every change (unique across meshes, materials and textures).
    uint64_t Version() const { return _version; }
    /// Grows on every change except one of the positions alone (SetVertices with the same vertex count), so a
    /// copy of the mesh elsewhere can refresh only its positions when this has not moved.
    uint64_t LayoutVersion() const { return _layoutVersion; }
    /// Records a change made through other means (bumps Version() and LayoutVersion()).
    void MarkModified();
    /// Empties the mesh.
    void Clear();

    /// A separate copy of the data (no asset path).
    std::unique_ptr<Mesh> Clone() const;

    /// A UV sphere around the origin: `longitudeSegments` around (≥ 3), `latitudeSegments` from pole to pole (≥ 2).
    /// The seam column is duplicated so u runs 0..1 without wrapping; u follows the longitude, v goes from 0 at
    /// the south pole to 1 at the north pole.
    static std::unique_ptr<Mesh> CreateSphere(float radius, int longitudeSegments, int latitudeSegments);
    /// A cube of edge `size` around the origin: 24 vertices (4 per face, flat normals), 12 triangles.
    static std::unique_ptr<Mesh> CreateCube(float size);
    /// A flat grid in the x-z plane around the origin, facing +y, with (divisionsX + 1) × (divisionsZ + 1) vertices.
    static std::unique_ptr<Mesh> CreatePlane(float width, float depth, int divisionsX, int divisionsZ);
    /// A rectangle in the x-y plane around the origin, facing −z (towards a camera looking along +z).
    static std::unique_ptr<Mesh> CreateQuad(float width, float height);
    /// A ring around the y axis: the tube of radius `minorRadius` runs at `majorRadius` from the axis; `segments`
    /// around the axis (≥ 3), `sides` around the tube (≥ 3). u follows the ring, v the tube; both seams are
    /// duplicated so the texture coordinates do not wrap.
    static std::unique_ptr<Mesh> CreateTorus(float majorRadius, float minorRadius, int segments, int sides);
    /// A cylinder of `height` along y with half-sphere caps of `radius` (overall length height + 2 × radius),
    /// laid out like CreateSphere.
    static std::unique_ptr<Mesh> CreateCapsule(float radius, float height, int longitudeSegments, int latitudeSegments);
    /// A box of `size` whose edges and corners are rounded with `radius` (at most half the smallest side), laid
    /// out like CreateSphere: each vertex lies on the surface in the direction of the sphere's vertex.
    static std::unique_ptr<Mesh> CreateRoundedBox(Vector3 size, float radius, int longitudeSegments,
                                                  int latitudeSegments);
    /// A lumpy sphere: the radius in each direction grows by up to `bumpiness` × `radius` where one of `bumps`
    /// smooth swellings sits; the same `seed` gives the same lump. Laid out like CreateSphere.
    static std::unique_ptr<Mesh> CreateBlob(float radius, float bumpiness, int bumps, int seed, int longitudeSegments,
                                            int latitudeSegments);

private:
    template <class Surface>
    static std::unique_ptr<Mesh> FromSphereLayout(int around, int rings, const Surface& surface);
    static std::unique_ptr<Mesh> FromArrays(std::vector<Vector3> positions, std::vector<Vector3> normals,
                                            std::vector<Vector2> uvs, std::vector<int> triangles);
    void Touch();
    void TouchPositions();
    // The boxes of what a change of positions moved: where those vertices were and where they are now, and whether
    // every new position is finite.
    struct MovedBoxes {
        MovedBoxes(const Vector3& was, const Vector3& now) : oldLo(was), oldHi(was), newLo(now), newHi(now) {}
        void Add(const Vector3& was, const Vector3& now) {
            oldLo = Vector3::Min(oldLo, was), oldHi = Vector3::Max(oldHi, was);
            newLo = Vector3::Min(newLo, now), newHi = Vector3::Max(newHi, now);
            finite = finite && now.x - now.x == 0.0f && now.y - now.y == 0.0f && now.z - now.z == 0.0f;
        }
        Vector3 oldLo, oldHi, newLo, newHi;
        bool finite = true;
    };
    // Records a change of positions alone over [first, first + count), keeps the bounds exact and bumps the version.
    void RecordPositionChange(int first, int count, const MovedBoxes& moved);
    void UpdateHighestIndex();
    bool AcceptsVertexCount(size_t count) const;
    void PositionsChanged(bool sameCount);
    // Notes in the change record, made when Version() was `since`, that normals [lo, hi] followed it.
    void RecordNormalChange(uint64_t since, int lo, int hi);
    // Lists the vertices whose positions differ (by their bits) between the mesh and `next`, of the same count.
    void ListChanged(const std::vector<Vector3>& next);
    // After a whole replacement of positions made when Version() was `since`: the normals around the vertices
    // ListChanged found follow.
    void NormalsFollowChanged(uint64_t since);

    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uvs;
    std::vector<int> _triangles;
    Bounds _bounds;
    Vector3 _lowest, _highest; // the exact corners _bounds was made from
    int _highestIndex = -1;
    PositionChange _positionChange;
    uint64_t _version = 0;
    uint64_t _layoutVersion = 0;
    uint64_t _normalsVersion = 0;
    VertexNormals _normalFollow;
    uint64_t _normalFollowLayout = 0; // the LayoutVersion() _normalFollow was built for
    std::vector<int> _changed;        // scratch of ListChanged
    bool _allNormalsChanged = false;  // the grouping was just built and every normal worked out
};

} // namespace eng
