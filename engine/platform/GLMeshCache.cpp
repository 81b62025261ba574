/*
 * Keeps one set of GL buffers per mesh and brings it up to date when the mesh's version has moved
 * on. Get finds or creates the entry and passes a new or stale one to Upload, which rebuilds
 * everything when the layout version differs and otherwise rewrites buffers in place. A recorded
 * position change that starts at the version already sent goes through UploadRange, which sends
 * that range and recomputes tangents only around vertices that really moved. This relies on the
 * versions, sent positions and tangents kept in the entry, which must stay in step with the GL
 * buffers.
 */
#include "platform/GLMeshCache.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/GLHeaders.h"

namespace eng {

namespace {

// Both tangents share one interleaved buffer, so a run of vertices can be rewritten with one call.
// Get takes the stride and offsets of the two attributes from this struct.
struct TangentVertex {
    Vector3 alongU;
    Vector3 alongV;
};

// The normals to send: the mesh's own, or (0, 1, 0) for each vertex where it has none for every vertex.
const std::vector<Vector3>& NormalsOf(const Mesh& mesh, std::vector<Vector3>& fallback) {
    // The result may refer to `fallback`, so the caller must keep that vector alive until the data
    // is sent.
    if (mesh.Normals().size() == mesh.Vertices().size()) return mesh.Normals();
    fallback.assign(mesh.Vertices().size(), Vector3(0.0f, 1.0f, 0.0f));
    return fallback;
}

// The texture coordinates to send: the mesh's own, or (0, 0) for each vertex where it has none for every vertex.
const std::vector<Vector2>& UvsOf(const Mesh& mesh, std::vector<Vector2>& fallback) {
    if (mesh.UVs().size() == mesh.Vertices().size()) return mesh.UVs();
    fallback.assign(mesh.Vertices().size(), Vector2(0.0f, 0.0f));
    return fallback;
}

// With `sameSize` the buffer must already have storage for the data, as glBufferSubData cannot
// grow it; otherwise the storage is allocated anew. The buffer name stays the same either way, so
// the attribute pointers set in Get remain valid.
template <class T>
void Send(GLenum target, unsigned buffer, const std::vector<T>& data, bool sameSize) {
    glBindBuffer(target, buffer);
    const auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(T));
    if (sameSize)
        glBufferSubData(target, 0, bytes, data.data());
    else
        glBufferData(target, bytes, data.data(), GL_DYNAMIC_DRAW);
}

} // namespace

namespace {
// dP/du and dP/dv of triangle t; false when it is flat in uv (the fan at a sphere's pole says nothing about them).
bool TriangleRates(const std::vector<Vector3>& positions, const std::vector<Vector2>& uvs,
                   const std::vector<int>& triangles, size_t t, Vector3& u, Vector3& v) {
    const auto a = static_cast<size_t>(triangles[3 * t]), b = static_cast<size_t>(triangles[3 * t + 1]),
               c = static_cast<size_t>(triangles[3 * t + 2]);
    const Vector3 e1 = positions[b] - positions[a], e2 = positions[c] - positions[a];
    const float du1 = uvs[b].x - uvs[a].x, dv1 = uvs[b].y - uvs[a].y;
    const float du2 = uvs[c].x - uvs[a].x, dv2 = uvs[c].y - uvs[a].y;
    // The edges satisfy e1 = u * du1 + v * dv1 and e2 = u * du2 + v * dv2, and this is the
    // determinant of that system. With uv corners (0, 0), (2, 0) and (0, 2) it is 4, and `u`
    // becomes e1 * 2 / 4: half of e1, because that edge spans two units of texture u.
    const float det = du1 * dv2 - du2 * dv1;
    // Squaring drops the sign, so mirrored uvs pass; the limit amounts to a determinant of about
    // 1e-7 either way. It also keeps the division below away from zero.
    if (det * det < 1e-14f) return false;
    const float inv = 1.0f / det;
    u = (e1 * dv2 - e2 * dv1) * inv;
    v = (e2 * du1 - e1 * du2) * inv;
    return true;
}
} // namespace

// Each vertex gets the plain average of the rates of the triangles that use it, not weighted by
// area. A vertex with no usable triangle keeps the zero vector, as do all of them when the uv
// count does not match.
void GLMeshCache::SurfaceTangents(const Mesh& mesh, std::vector<Vector3>& alongU, std::vector<Vector3>& alongV) {
    const auto& positions = mesh.Vertices();
    const auto& uvs = mesh.UVs();
    const auto& triangles = mesh.Triangles();
    alongU.assign(positions.size(), Vector3());
    alongV.assign(positions.size(), Vector3());
    if (uvs.size() != positions.size()) return;
    std::vector<int> uses(positions.size(), 0);
    for (size_t t = 0; t < triangles.size() / 3; ++t) {
        Vector3 u, v;
        if (!TriangleRates(positions, uvs, triangles, t, u, v)) continue;
        for (size_t k = 0; k < 3; ++k) {
            const auto corner = static_cast<size_t>(triangles[3 * t + k]);
            alongU[corner] = alongU[corner] + u;
            alongV[corner] = alongV[corner] + v;
            ++uses[corner];
        }
    }
    for (size_t i = 0; i < positions.size(); ++i) {
        if (uses[i] == 0) continue;
        alongU[i] = alongU[i] / static_cast<float>(uses[i]);
        alongV[i] = alongV[i] / static_cast<float>(uses[i]);
    }
}

// Groups triangles by vertex through counting: those of vertex v lie in out.triangles from
// start[v] up to, but not including, start[v + 1]. For triangles (0, 1, 2) and (0, 2, 3) the
// starts become 0, 2, 3, 5, 6 and the list 0, 1, 0, 0, 1, 1. Indices left over after the last full
// triangle are ignored.
GLMeshCache::VertexTriangles GLMeshCache::TrianglesOfVertices(const Mesh& mesh) {
    const auto& triangles = mesh.Triangles();
    VertexTriangles out;
    out.start.assign(mesh.Vertices().size() + 1, 0);
    // Each count is kept one place to the right, so that the running sum turns the counts straight
    // into start positions.
    for (size_t i = 0; i < triangles.size() / 3 * 3; ++i)
        ++out.start[static_cast<size_t>(triangles[i]) + 1];
    for (size_t v = 1; v < out.start.size(); ++v)
        out.start[v] += out.start[v - 1];
    out.triangles.resize(static_cast<size_t>(out.start.back()));
    // A separate write cursor per vertex leaves `start` intact. Filling in index order lists each
    // vertex's triangles in ascending order, which UpdateSurfaceTangents needs to add them in the
    // order SurfaceTangents does.
    std::vector<int> next(out.start.begin(), out.start.end() - 1);
    for (size_t i = 0; i < triangles.size() / 3 * 3; ++i)
        out.triangles[static_cast<size_t>(next[static_cast<size_t>(triangles[i])]++)] = static_cast<int>(i / 3);
    return out;
}

// Expands the range into a list for the other overload; a negative count is taken as an empty
// range.
void GLMeshCache::UpdateSurfaceTangents(const Mesh& mesh, const VertexTriangles& adjacency, int first, int count,
                                        std::vector<Vector3>& alongU, std::vector<Vector3>& alongV, int& lo, int& hi) {
    std::vector<int> moved(static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < moved.size(); ++i)
        moved[i] = first + static_cast<int>(i);
    UpdateSurfaceTangents(mesh, adjacency, moved, alongU, alongV, lo, hi);
}

// Redoes the tangents around the moved vertices and reports in `lo` and `hi` the inclusive span
// that was rewritten; `lo` stays above `hi` if there was none. `adjacency` must belong to the
// mesh's current triangles, and `alongU` and `alongV` must already have one element per vertex.
void GLMeshCache::UpdateSurfaceTangents(const Mesh& mesh, const VertexTriangles& adjacency, std::span<const int> moved,
                                        std::vector<Vector3>& alongU, std::vector<Vector3>& alongV, int& lo, int& hi) {
    const auto& positions = mesh.Vertices();
    const auto& uvs = mesh.UVs();
    const auto& triangles = mesh.Triangles();
    lo = static_cast<int>(positions.size());
    hi = -1;
    if (uvs.size() != positions.size()) return;
    // Every corner of a triangle that uses a moved vertex has a new sum; each is listed once, by a stamp per vertex
    // that a call only has to bump.
    static thread_local std::vector<uint32_t> stamps;
    static thread_local uint32_t stamp = 0;
    static thread_local std::vector<int> touched;
    // The stamps are shared by all meshes handled on this thread, and a new number makes the old
    // marks stale at once. They are cleared when the array is too short or the number wraps round
    // to 0, the value of a cleared element; without that, leftover marks could pass for current
    // ones and vertices would be skipped.
    if (stamps.size() < positions.size() || ++stamp == 0) {
        stamps.assign(positions.size(), 0u);
        stamp = 1;
    }
    touched.clear();
    for (int m : moved)
        for (int n = adjacency.start[static_cast<size_t>(m)]; n < adjacency.start[static_cast<size_t>(m) + 1]; ++n) {
            const auto t = static_cast<size_t>(adjacency.triangles[static_cast<size_t>(n)]);
            for (size_t k = 0; k < 3; ++k) {
                const int corner = triangles[3 * t + k];
                if (stamps[static_cast<size_t>(corner)] == stamp) continue;
                stamps[static_cast<size_t>(corner)] = stamp;
                touched.push_back(corner);
            }
        }
    // Each sum starts afresh instead of being corrected by a difference, so rounding errors do not
    // build up over many small moves.
    for (int vertex : touched) {
        // The same additions in the same (triangle) order as the whole pass makes.
        Vector3 sumU, sumV;
        int uses = 0;
        for (int n = adjacency.start[static_cast<size_t>(vertex)]; n < adjacency.start[static_cast<size_t>(vertex) + 1];
             ++n) {
            Vector3 u, v;
            if (!TriangleRates(positions, uvs, triangles,
                               static_cast<size_t>(adjacency.triangles[static_cast<size_t>(n)]), u, v))
                continue;
            sumU = sumU + u;
            sumV = sumV + v;
            ++uses;
        }
        if (uses > 0) {
            sumU = sumU / static_cast<float>(uses);
            sumV = sumV / static_cast<float>(uses);
        }
        alongU[static_cast<size_t>(vertex)] = sumU;
        alongV[static_cast<size_t>(vertex)] = sumV;
        lo = std::min(lo, vertex);
        hi = std::max(hi, vertex);
    }
}

// Without matching uvs the tangents are all zero but are still sent, so that both attributes have
// data for each vertex; `hasTangents` then lets later moves skip this work. The arrays stay in the
// entry as the base for partial updates.
void GLMeshCache::UploadTangents(const Mesh& mesh, Entry& entry, bool sameSize) {
    SurfaceTangents(mesh, entry.alongU, entry.alongV);
    std::vector<TangentVertex> tangents(entry.alongU.size());
    for (size_t i = 0; i < tangents.size(); ++i)
        tangents[i] = {entry.alongU[i], entry.alongV[i]};
    Send(GL_ARRAY_BUFFER, entry.tangentBuffer, tangents, sameSize);
    entry.hasTangents = mesh.UVs().size() == mesh.Vertices().size();
}

void GLMeshCache::SendNormals(const Mesh& mesh, const Entry& entry, const Mesh::PositionChange& change) {
    // This must run before Upload stores the new versions, since the tests here compare against
    // the versions of the copy on the card. If the counts differ, the buffer keeps what it had.
    if (mesh.NormalsVersion() == entry.normalsVersion || mesh.Normals().size() != mesh.Vertices().size()) return;
    // The normals that followed the move travel with it, straight from the mesh: only those it rewrote when the
    // copy was up to date before it.
    const bool known = change.normalsSince != 0 && change.normalsSince == entry.version;
    if (known && change.normalsCount == 0) return;
    const int first = known ? change.normalsFirst : 0;
    const int count = known ? change.normalsCount : mesh.VertexCount();
    glBindBuffer(GL_ARRAY_BUFFER, entry.normalBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first) * static_cast<GLintptr>(sizeof(Vector3)),
                    static_cast<GLsizeiptr>(count) * static_cast<GLsizeiptr>(sizeof(Vector3)),
                    mesh.Normals().data() + first);
}

void GLMeshCache::UploadRange(const Mesh& mesh, Entry& entry, const Mesh::PositionChange& change) {
    const auto& positions = mesh.Vertices();
    glBindBuffer(GL_ARRAY_BUFFER, entry.positionBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(change.first) * static_cast<GLintptr>(sizeof(Vector3)),
                    static_cast<GLsizeiptr>(change.count) * static_cast<GLsizeiptr>(sizeof(Vector3)),
                    positions.data() + change.first);
    SendNormals(mesh, entry, change);
    if (!entry.hasTangents) return;
    // Built on the first partial update after a full upload, so a mesh that is never updated in
    // part does not pay for it.
    if (entry.adjacency.start.size() != positions.size() + 1) entry.adjacency = TrianglesOfVertices(mesh);
    // A deformation step moves a few vertices scattered over the range it records: the rates of change are redone
    // only round the ones whose position differs from what was sent.
    static thread_local std::vector<int> moved;
    moved.clear();
    if (entry.sent.size() != positions.size()) entry.sent = positions;
    for (int v = change.first; v < change.first + change.count; ++v) {
        const auto i = static_cast<size_t>(v);
        // The comparison is by bytes: a change from 0 to -0 counts as a move, while an unchanged
        // NaN does not.
        if (std::memcmp(&positions[i], &entry.sent[i], sizeof(Vector3)) == 0) continue;
        entry.sent[i] = positions[i];
        moved.push_back(v);
    }
    int lo = 0, hi = -1;
    UpdateSurfaceTangents(mesh, entry.adjacency, moved, entry.alongU, entry.alongV, lo, hi);
    // Happens when no position differs, or when the moved vertices belong to no triangle.
    if (lo > hi) return;
    static thread_local std::vector<TangentVertex> span;
    // One call covers the whole span, and untouched vertices inside it are sent again with the
    // values they have. With `lo` 10 and `hi` 14, five vertices go out: 120 bytes from offset 240.
    span.resize(static_cast<size_t>(hi - lo + 1));
    for (size_t i = 0; i < span.size(); ++i)
        span[i] = {entry.alongU[static_cast<size_t>(lo) + i], entry.alongV[static_cast<size_t>(lo) + i]};
    glBindBuffer(GL_ARRAY_BUFFER, entry.tangentBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(lo) * static_cast<GLintptr>(sizeof(TangentVertex)),
                    static_cast<GLsizeiptr>(span.size() * sizeof(TangentVertex)), span.data());
}

void GLMeshCache::Upload(const Mesh& mesh, Entry& entry) {
    const auto& positions = mesh.Vertices();
    if (entry.layoutVersion == mesh.LayoutVersion()) {
        // Only the positions moved (same count): they go into the buffer in place, and the surface's rates of
        // change follow only where texture coordinates give them (without uvs they stay zero).
        static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Vector2) == 2 * sizeof(float),
                      "positions, normals and uvs are sent as they are kept");
        const Mesh::PositionChange& change = mesh.LastPositionChange();
        // The record describes only the step that begins at `since`. If the copy is at version 7
        // and the record begins at 8, a partial upload would miss the change from 7 to 8, so
        // everything is sent.
        if (change.since != 0 && change.since == entry.version) {
            UploadRange(mesh, entry, change);
        } else {
            Send(GL_ARRAY_BUFFER, entry.positionBuffer, positions, true);
            SendNormals(mesh, entry, change);
            if (entry.hasTangents) UploadTangents(mesh, entry, true);
            entry.sent = positions;
        }
        entry.version = mesh.Version();
        entry.normalsVersion = mesh.NormalsVersion();
        return;
    }
    // Normals and uvs whose count does not match the vertices are treated as absent.
    std::vector<Vector3> defaultNormals;
    std::vector<Vector2> defaultUvs;
    std::vector<GLuint> indices(mesh.Triangles().begin(), mesh.Triangles().end());
    // The triangles may be different now, and the size test in UploadRange would not notice that
    // when the vertex count is the same.
    entry.adjacency = VertexTriangles();
    glBindVertexArray(entry.vertexArray); // the index buffer binding belongs to the vertex array
    Send(GL_ARRAY_BUFFER, entry.positionBuffer, positions, false);
    Send(GL_ARRAY_BUFFER, entry.normalBuffer, NormalsOf(mesh, defaultNormals), false);
    Send(GL_ARRAY_BUFFER, entry.uvBuffer, UvsOf(mesh, defaultUvs), false);
    UploadTangents(mesh, entry, false);
    entry.sent = positions;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_DYNAMIC_DRAW);
    entry.indexCount = static_cast<int>(indices.size());
    entry.version = mesh.Version();
    entry.layoutVersion = mesh.LayoutVersion();
    entry.normalsVersion = mesh.NormalsVersion();
}

GLMeshCache::Buffers GLMeshCache::Get(const Mesh& mesh) {
    // The slot index fills the upper half and the generation the lower: slot 5, generation 2 gives
    // 0x500000002. A mesh with another generation in the same slot thus gets its own entry, not
    // the buffers of the earlier one.
    const uint64_t key = (static_cast<uint64_t>(mesh.SlotIndex()) << 32) | mesh.SlotGeneration();
    auto [it, created] = _entries.try_emplace(key);
    Entry& entry = it->second;
    if (created) {
        // The cast is needed to build the Ref from a const mesh; the reference is only tested
        // here, in PruneDestroyed, and not used to change the mesh.
        entry.mesh = Ref<Mesh>(const_cast<Mesh&>(mesh));
        glGenVertexArrays(1, &entry.vertexArray);
        unsigned* buffers[] = {&entry.positionBuffer, &entry.normalBuffer, &entry.uvBuffer, &entry.tangentBuffer,
                               &entry.indexBuffer};
        for (unsigned* buffer : buffers)
            glGenBuffers(1, buffer);
        glBindVertexArray(entry.vertexArray);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, entry.positionBuffer);
        glEnableVertexAttribArray(PositionSlot);
        // A pointer call records in the vertex array the buffer bound to GL_ARRAY_BUFFER at that
        // moment, so each bind has to precede its own pointer call. Once per entry is enough,
        // since uploads refill the same buffers.
        glVertexAttribPointer(PositionSlot, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, entry.normalBuffer);
        glEnableVertexAttribArray(NormalSlot);
        glVertexAttribPointer(NormalSlot, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, entry.uvBuffer);
        glEnableVertexAttribArray(UvSlot);
        glVertexAttribPointer(UvSlot, 2, GL_FLOAT, GL_FALSE, sizeof(Vector2), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, entry.tangentBuffer);
        const auto tangentStride = static_cast<GLsizei>(sizeof(TangentVertex));
        glEnableVertexAttribArray(UTangentSlot);
        glVertexAttribPointer(UTangentSlot, 3, GL_FLOAT, GL_FALSE, tangentStride,
                              reinterpret_cast<const void*>(offsetof(TangentVertex, alongU)));
        glEnableVertexAttribArray(VTangentSlot);
        glVertexAttribPointer(VTangentSlot, 3, GL_FLOAT, GL_FALSE, tangentStride,
                              reinterpret_cast<const void*>(offsetof(TangentVertex, alongV)));
    }
    if (created || entry.version != mesh.Version()) Upload(mesh, entry);
    // The vertex array is not left bound on every path, so the caller has to bind it before
    // drawing.
    return {entry.vertexArray, entry.indexCount};
}

// The deleted names stay in the entry, so both callers drop it from the map afterwards. The
// context must be current.
void GLMeshCache::Delete(Entry& entry) {
    glDeleteVertexArrays(1, &entry.vertexArray);
    for (unsigned buffer :
         {entry.positionBuffer, entry.normalBuffer, entry.uvBuffer, entry.tangentBuffer, entry.indexBuffer})
        glDeleteBuffers(1, &buffer);
}

// An entry holds its GL buffers until it is removed here or in Release, even after its mesh is
// gone.
void GLMeshCache::PruneDestroyed() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.mesh) {
            ++it;
            continue;
        }
        Delete(it->second);
        // erase returns the following entry, so the loop must not advance the iterator again.
        it = _entries.erase(it);
    }
}

// A later Get finds an empty map and builds its entry and buffers anew.
void GLMeshCache::Release() {
    for (auto& [key, entry] : _entries)
        Delete(entry);
    _entries.clear();
}

} // namespace eng
