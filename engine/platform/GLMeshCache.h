#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/Object.h"
#include "mesh/Mesh.h"

namespace eng {

/// The graphics card's copies of meshes (one vertex array each: positions, normals, uvs, the surface's rates
/// of change along u and v per vertex, and the triangle indices, in buffers of their own), uploaded on first use
/// and again whenever the mesh's Version() changes; when only the positions moved, only they (and the rates of
/// change, which follow them) are sent again with the normals that followed them, and only the moved range of them
/// where the mesh recorded one.
class GLMeshCache {
public:
    /// A mesh ready to draw.
    struct Buffers {
        unsigned vertexArray = 0;
        int indexCount = 0;
    };
    /// The buffers of `mesh`, refreshed if it changed since the last upload.
    Buffers Get(const Mesh& mesh);
    /// Deletes the copies of meshes that no longer exist.
    void PruneDestroyed();
    /// Deletes every copy (the context must be current).
    void Release();
    /// Number of meshes with a copy on the card.
    size_t Count() const { return _entries.size(); }

    /// Attribute slots the shaders read. The surface shader needs how far the surface moves per unit of u and of
    /// v (dP/du, dP/dv) to tilt the normals by the displacement's slope.
    static constexpr unsigned PositionSlot = 0, NormalSlot = 1, UvSlot = 2, UTangentSlot = 3, VTangentSlot = 4;

    /// dP/du and dP/dv of each vertex in the mesh's space, averaged over the triangles that use it; zero where
    /// the texture coordinates give no direction (no uvs, or triangles that are flat in uv).
    static void SurfaceTangents(const Mesh& mesh, std::vector<Vector3>& alongU, std::vector<Vector3>& alongV);

    /// The triangles using each vertex, in triangle order (a triangle that uses a vertex twice is listed twice):
    /// vertex v's are triangles[start[v]] .. triangles[start[v + 1] - 1].
    struct VertexTriangles {
        std::vector<int> start;
        std::vector<int> triangles;
    };
    /// VertexTriangles of `mesh`.
    static VertexTriangles TrianglesOfVertices(const Mesh& mesh);
    /// Brings SurfaceTangents results up to date after vertices [first, first + count) moved, touching only the
    /// vertices of triangles that use them, with the same sums in the same order (so the same bits). Gives the
    /// range of vertices whose values were recomputed as [lo, hi] (lo > hi when none).
    static void UpdateSurfaceTangents(const Mesh& mesh, const VertexTriangles& adjacency, int first, int count,
                                      std::vector<Vector3>& alongU, std::vector<Vector3>& alongV, int& lo, int& hi);
    /// As above for the listed vertices only (each once): a deformation step moves a few scattered vertices of the
    /// range it records.
    static void UpdateSurfaceTangents(const Mesh& mesh, const VertexTriangles& adjacency, std::span<const int> moved,
                                      std::vector<Vector3>& alongU, std::vector<Vector3>& alongV, int& lo, int& hi);

private:
    struct Entry {
        Ref<Mesh> mesh;
        unsigned vertexArray = 0;
        unsigned positionBuffer = 0;
        unsigned normalBuffer = 0;
        unsigned uvBuffer = 0;
        unsigned tangentBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
        bool hasTangents = false;
        std::vector<Vector3> alongU, alongV; // what the tangent buffer holds
        std::vector<Vector3> sent;           // the positions as last sent, to tell which of a range really moved
        VertexTriangles adjacency;           // made at the first range change of a layout
        uint64_t version = 0;
        uint64_t normalsVersion = 0;
        uint64_t layoutVersion = ~uint64_t{0}; // none yet: the first upload sends everything
    };
    static void Upload(const Mesh& mesh, Entry& entry);
    static void UploadTangents(const Mesh& mesh, Entry& entry, bool sameSize);
    static void UploadRange(const Mesh& mesh, Entry& entry, const Mesh::PositionChange& change);
    static void SendNormals(const Mesh& mesh, const Entry& entry, const Mesh::PositionChange& change);
    static void Delete(Entry& entry);

    std::unordered_map<uint64_t, Entry> _entries;
};

} // namespace eng
