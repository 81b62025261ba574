/*
 * Collects quads on the CPU as four packed vertices each and turns a run that shares one texture
 * into a single indexed draw. Add fills the pending list and calls Flush when the texture changes,
 * so the caller must call Flush once more after the last quad. Create has to come first, since
 * Flush draws nothing without a vertex array.
 */
#include "platform/GLQuadBatch.h"

#include <cstddef>

#include "platform/GLHeaders.h"
#include "platform/GLShaderLibrary.h"

namespace eng {

void GLQuadBatch::Create() {
    if (_vertexArray) return;
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    // The vertex array records the attribute layout and the element buffer binding, so it must be
    // bound before either is set; Flush then gets both back by binding it.
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(GLShaderLibrary::QuadPositionSlot);
    glVertexAttribPointer(GLShaderLibrary::QuadPositionSlot, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(GLShaderLibrary::QuadUvSlot);
    glVertexAttribPointer(GLShaderLibrary::QuadUvSlot, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(GLShaderLibrary::QuadColorSlot);
    glVertexAttribPointer(GLShaderLibrary::QuadColorSlot, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

void GLQuadBatch::Release() {
    if (!_vertexArray) return;
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
    _vertexArray = _vertexBuffer = _indexBuffer = 0;
    // With the capacity at zero, the first Flush after another Create writes the index pattern
    // into the new, empty buffer.
    _indexCapacity = 0;
    _vertices.clear();
}

GLQuadBatch::Vertex GLQuadBatch::Pack(const Corner& c) {
    return {{c.position.x, c.position.y, c.position.z}, {c.uv.x, c.uv.y}, {c.color.r, c.color.g, c.color.b, c.color.a}};
}

void GLQuadBatch::Add(unsigned texture, const Corner& bottomLeft, const Corner& bottomRight, const Corner& topRight,
                      const Corner& topLeft) {
    // Flush draws with the texture held in _texture, so the pending quads must go out before it is
    // replaced.
    if (texture != _texture && !_vertices.empty()) Flush();
    _texture = texture;
    _vertices.push_back(Pack(bottomLeft));
    _vertices.push_back(Pack(bottomRight));
    _vertices.push_back(Pack(topRight));
    _vertices.push_back(Pack(topLeft));
}

void GLQuadBatch::Flush() {
    if (_vertices.empty() || !_vertexArray) return;
    const size_t quads = _vertices.size() / 4;
    glBindVertexArray(_vertexArray);
    // Every quad uses the same index pattern, so the index buffer only grows and is otherwise written once.
    if (quads * 6 > _indexCapacity) {
        // Each quad is split along its bottom-left to top-right diagonal: the second quad (q = 1,
        // base = 4) gets 4, 5, 6, 4, 6, 7.
        std::vector<GLuint> indices(quads * 6);
        for (size_t q = 0; q < quads; ++q) {
            const auto base = static_cast<GLuint>(q * 4);
            const GLuint pattern[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            for (size_t k = 0; k < 6; ++k)
                indices[q * 6 + k] = pattern[k];
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_DYNAMIC_DRAW);
        _indexCapacity = indices.size();
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // The count covers the pending quads alone: 3 quads draw 18 indices even if a larger flush
    // left more in the buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    _vertices.clear();
}

} // namespace eng
