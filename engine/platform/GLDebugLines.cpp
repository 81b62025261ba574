/*
 * Turns a list of coloured world-space segments into one vertex array on the CPU and draws it with
 * a single GL_LINES call. Create builds the program, vertex array and buffer once, and Draw does
 * nothing until that has succeeded. Draw reuses the same CPU vector and GL buffer from call to
 * call. Release zeroes the handles, so a later Create builds anew.
 */
#include "platform/GLDebugLines.h"

#include <cstddef>

#include "platform/GLHeaders.h"

namespace eng {

namespace {

constexpr unsigned PositionSlot = 0;
constexpr unsigned ColorSlot = 1;

const char* const LineVertex = R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
uniform mat4 u_ViewProjection;
out vec4 v_Color;
void main() {
    v_Color = a_Color;
    gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
}
)";

const char* const LineFragment = R"(in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = v_Color; }
)";

} // namespace

bool GLDebugLines::Create() {
    // A non-zero vertex array marks a finished Create, as it is generated only after the program
    // has built; a failed build can therefore be tried again.
    if (_vertexArray) return true;
    if (!_program.Build("debug lines", LineVertex, LineFragment)) return false;
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(PositionSlot);
    glVertexAttribPointer(PositionSlot, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(ColorSlot);
    glVertexAttribPointer(ColorSlot, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return true;
}

void GLDebugLines::Release() {
    _program.Release();
    if (!_vertexArray) return;
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(1, &_vertexBuffer);
    _vertexArray = _vertexBuffer = 0;
    // The capacity must go back to zero with the buffer, or the first Draw after a new Create
    // would use glBufferSubData on a buffer without storage.
    _bufferCapacity = 0;
    _vertices = {};
}

void GLDebugLines::Draw(const RenderFrame& frame, const std::vector<DebugLine>& lines) {
    if (lines.empty() || !frame.hasCamera || !_vertexArray || !_program.IsValid()) return;
    _vertices.clear();
    _vertices.reserve(lines.size() * 2);
    for (const DebugLine& line : lines) {
        const Color& c = line.color;
        _vertices.push_back({{line.from.x, line.from.y, line.from.z}, {c.r, c.g, c.b, c.a}});
        _vertices.push_back({{line.to.x, line.to.y, line.to.z}, {c.r, c.g, c.b, c.a}});
    }

    // Nothing here restores this state afterwards, so whatever draws next must set the depth,
    // culling and blending it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    const Matrix4x4 viewProjection = frame.projection * frame.view;
    glUniformMatrix4fv(_program.Uniform("u_ViewProjection"), 1, GL_FALSE, viewProjection.m);

    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // One line is two vertices of seven floats, so 56 bytes.
    const size_t bytes = _vertices.size() * sizeof(Vertex);
    // The buffer only grows; a frame with fewer lines rewrites the front of it.
    if (bytes > _bufferCapacity) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), _vertices.data(), GL_DYNAMIC_DRAW);
        _bufferCapacity = bytes;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
    }
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
}

} // namespace eng
