#include "platform/GLMeshCache.h"

#include <cstddef>
#include <epoxy/gl.h>
#include <vector>

namespace eng {

namespace {

struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float alongU[3];
    float alongV[3];
};

void Put(float* out, Vector3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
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

void GLMeshCache::Upload(const Mesh& mesh, Entry& entry) {
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.UVs();
    // Normals and uvs whose count does not match the vertices are treated as absent.
    const bool haveNormals = normals.size() == positions.size();
    const bool haveUvs = uvs.size() == positions.size();
    std::vector<Vector3> alongU, alongV;
    SurfaceTangents(mesh, alongU, alongV);
    std::vector<PackedVertex> packed(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        PackedVertex& v = packed[i];
        Put(v.position, positions[i]);
        Put(v.normal, haveNormals ? normals[i] : Vector3(0.0f, 1.0f, 0.0f));
        v.uv[0] = haveUvs ? uvs[i].x : 0.0f;
        v.uv[1] = haveUvs ? uvs[i].y : 0.0f;
        Put(v.alongU, alongU[i]);
        Put(v.alongV, alongV[i]);
    }
    std::vector<GLuint> indices(mesh.Triangles().begin(), mesh.Triangles().end());

    glBindVertexArray(entry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)), packed.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_DYNAMIC_DRAW);
    entry.indexCount = static_cast<int>(indices.size());
    entry.version = mesh.Version();
}

GLMeshCache::Buffers GLMeshCache::Get(const Mesh& mesh) {
    const uint64_t key = (static_cast<uint64_t>(mesh.SlotIndex()) << 32) | mesh.SlotGeneration();
    auto [it, created] = _entries.try_emplace(key);
    Entry& entry = it->second;
    if (created) {
        entry.mesh = Ref<Mesh>(const_cast<Mesh&>(mesh));
        glGenVertexArrays(1, &entry.vertexArray);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
        glBindVertexArray(entry.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
        const auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
        glEnableVertexAttribArray(PositionSlot);
        glVertexAttribPointer(PositionSlot, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(PackedVertex, position)));
        glEnableVertexAttribArray(NormalSlot);
        glVertexAttribPointer(NormalSlot, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
        glEnableVertexAttribArray(UvSlot);
        glVertexAttribPointer(UvSlot, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(PackedVertex, uv)));
        glEnableVertexAttribArray(UTangentSlot);
        glVertexAttribPointer(UTangentSlot, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(PackedVertex, alongU)));
        glEnableVertexAttribArray(VTangentSlot);
        glVertexAttribPointer(VTangentSlot, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(PackedVertex, alongV)));
    }
    if (created || entry.version != mesh.Version()) Upload(mesh, entry);
    return {entry.vertexArray, entry.indexCount};
}

void GLMeshCache::Delete(Entry& entry) {
    glDeleteVertexArrays(1, &entry.vertexArray);
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteBuffers(1, &entry.indexBuffer);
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
