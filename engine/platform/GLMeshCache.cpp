#include "platform/GLMeshCache.h"

#include <cstddef>
#include <epoxy/gl.h>
#include <vector>

namespace eng {

namespace {

// Normals and uvs, which a deforming mesh leaves alone, apart from the positions that change every step.
struct SurfaceVertex {
    float normal[3];
    float uv[2];
};

struct TangentVertex {
    Vector3 alongU;
    Vector3 alongV;
};

void Put(float* out, Vector3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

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

void GLMeshCache::SurfaceTangents(const Mesh& mesh, std::vector<Vector3>& alongU, std::vector<Vector3>& alongV) {
    const auto& positions = mesh.Vertices();
    const auto& uvs = mesh.UVs();
    const auto& triangles = mesh.Triangles();
    alongU.assign(positions.size(), Vector3());
    alongV.assign(positions.size(), Vector3());
    if (uvs.size() != positions.size()) return;
    std::vector<int> uses(positions.size(), 0);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const auto a = static_cast<size_t>(triangles[t]), b = static_cast<size_t>(triangles[t + 1]),
                   c = static_cast<size_t>(triangles[t + 2]);
        const Vector3 e1 = positions[b] - positions[a], e2 = positions[c] - positions[a];
        const float du1 = uvs[b].x - uvs[a].x, dv1 = uvs[b].y - uvs[a].y;
        const float du2 = uvs[c].x - uvs[a].x, dv2 = uvs[c].y - uvs[a].y;
        const float det = du1 * dv2 - du2 * dv1;
        // A triangle that is flat in uv (the fan at a sphere's pole) says nothing about the directions.
        if (det * det < 1e-14f) continue;
        const float inv = 1.0f / det;
        const Vector3 u = (e1 * dv2 - e2 * dv1) * inv;
        const Vector3 v = (e2 * du1 - e1 * du2) * inv;
        for (size_t corner : {a, b, c}) {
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

void GLMeshCache::UploadTangents(const Mesh& mesh, Entry& entry, bool sameSize) {
    std::vector<TangentVertex> tangents(mesh.Vertices().size());
    if (mesh.UVs().size() == mesh.Vertices().size()) {
        std::vector<Vector3> alongU, alongV;
        SurfaceTangents(mesh, alongU, alongV);
        for (size_t i = 0; i < tangents.size(); ++i)
            tangents[i] = {alongU[i], alongV[i]};
    }
    Send(GL_ARRAY_BUFFER, entry.tangentBuffer, tangents, sameSize);
    entry.hasTangents = mesh.UVs().size() == mesh.Vertices().size();
}

void GLMeshCache::Upload(const Mesh& mesh, Entry& entry) {
    const auto& positions = mesh.Vertices();
    glBindVertexArray(entry.vertexArray);
    if (entry.layoutVersion == mesh.LayoutVersion()) {
        // Only the positions moved (same count): they go into the buffer in place, and the surface's rates of
        // change follow only where texture coordinates give them (without uvs they stay zero).
        static_assert(sizeof(Vector3) == 3 * sizeof(float), "positions are sent as they are kept");
        Send(GL_ARRAY_BUFFER, entry.positionBuffer, positions, true);
        if (entry.hasTangents) UploadTangents(mesh, entry, true);
        entry.version = mesh.Version();
        return;
    }
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.UVs();
    // Normals and uvs whose count does not match the vertices are treated as absent.
    const bool haveNormals = normals.size() == positions.size();
    const bool haveUvs = uvs.size() == positions.size();
    std::vector<SurfaceVertex> surface(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        SurfaceVertex& v = surface[i];
        Put(v.normal, haveNormals ? normals[i] : Vector3(0.0f, 1.0f, 0.0f));
        v.uv[0] = haveUvs ? uvs[i].x : 0.0f;
        v.uv[1] = haveUvs ? uvs[i].y : 0.0f;
    }
    std::vector<GLuint> indices(mesh.Triangles().begin(), mesh.Triangles().end());
    Send(GL_ARRAY_BUFFER, entry.positionBuffer, positions, false);
    Send(GL_ARRAY_BUFFER, entry.surfaceBuffer, surface, false);
    UploadTangents(mesh, entry, false);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_DYNAMIC_DRAW);
    entry.indexCount = static_cast<int>(indices.size());
    entry.version = mesh.Version();
    entry.layoutVersion = mesh.LayoutVersion();
}

GLMeshCache::Buffers GLMeshCache::Get(const Mesh& mesh) {
    const uint64_t key = (static_cast<uint64_t>(mesh.SlotIndex()) << 32) | mesh.SlotGeneration();
    auto [it, created] = _entries.try_emplace(key);
    Entry& entry = it->second;
    if (created) {
        entry.mesh = Ref<Mesh>(const_cast<Mesh&>(mesh));
        glGenVertexArrays(1, &entry.vertexArray);
        unsigned* buffers[] = {&entry.positionBuffer, &entry.surfaceBuffer, &entry.tangentBuffer, &entry.indexBuffer};
        for (unsigned* buffer : buffers)
            glGenBuffers(1, buffer);
        glBindVertexArray(entry.vertexArray);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, entry.positionBuffer);
        glEnableVertexAttribArray(PositionSlot);
        glVertexAttribPointer(PositionSlot, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, entry.surfaceBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(SurfaceVertex));
        glEnableVertexAttribArray(NormalSlot);
        glVertexAttribPointer(NormalSlot, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(SurfaceVertex, normal)));
        glEnableVertexAttribArray(UvSlot);
        glVertexAttribPointer(UvSlot, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(SurfaceVertex, uv)));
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
    return {entry.vertexArray, entry.indexCount};
}

void GLMeshCache::Delete(Entry& entry) {
    glDeleteVertexArrays(1, &entry.vertexArray);
    for (unsigned buffer : {entry.positionBuffer, entry.surfaceBuffer, entry.tangentBuffer, entry.indexBuffer})
        glDeleteBuffers(1, &buffer);
}

void GLMeshCache::PruneDestroyed() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.mesh) {
            ++it;
            continue;
        }
        Delete(it->second);
        it = _entries.erase(it);
    }
}

void GLMeshCache::Release() {
    for (auto& [key, entry] : _entries)
        Delete(entry);
    _entries.clear();
}

} // namespace eng
