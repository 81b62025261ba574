#pragma once

#include <vector>

#include "math/Color.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

namespace eng {

/// Streams coloured, textured quads to the card and draws runs of them that share a texture in one call
/// (sprites, particle billboards, the overlay).
class GLQuadBatch {
public:
    /// One corner of a quad.
    struct Corner {
        Vector3 position;
        Vector2 uv;
        Color color;
    };

    /// Creates the buffers (the context must be current).
    void Create();
    /// Deletes the buffers (the context must be current).
    void Release();

    /// Adds a quad with corners in order bottom-left, bottom-right, top-right, top-left, drawn with the GL texture
    /// `texture`; a texture change draws what was added before it.
    void Add(unsigned texture, const Corner& bottomLeft, const Corner& bottomRight, const Corner& topRight,
             const Corner& topLeft);
    /// Draws every quad added since the last flush with the program that is current (texture unit 0).
    void Flush();

private:
    struct Vertex {
        float position[3];
        float uv[2];
        float color[4];
    };
    static Vertex Pack(const Corner& corner);

    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    size_t _indexCapacity = 0;
    unsigned _texture = 0;
    std::vector<Vertex> _vertices;
};

} // namespace eng
