#pragma once

#include <cstdint>
#include <vector>

#include "math/Vector2.h"
#include "render/RenderTexture.h"

namespace eng {
class Mesh;
class Texture;
} // namespace eng

namespace app {

/// Which texels each vertex of a mesh reads when its texture coordinate samples a texture, so that after a change
/// of a few texels (a stroke of paint) only the vertices over them need to be sampled again. Vertices are filed by
/// tiles of texels; a render target's dirty rectangles then name the tiles, and the tiles the vertices.
class VertexTexels {
public:
    /// Files every texture coordinate of `mesh` by the texels `texture` reads for it (its size, filter and wrap
    /// modes).
    void Build(const eng::Mesh& mesh, const eng::Texture& texture);
    /// Whether the filing was made for this mesh as it is laid out now and a texture of this size and these modes.
    bool Fits(const eng::Mesh& mesh, const eng::Texture& texture) const;

    /// The vertices whose samples of `texture` may differ from those taken when its Version() was `since`, into
    /// `out` (none when it has not changed since); false when that is not known and every vertex must be sampled
    /// again (a picture that is not a render target, or a change that did not say where).
    bool ChangedSince(const eng::Texture& texture, uint64_t since, std::vector<uint32_t>& out);

private:
    static constexpr int TileTexels = 16;
    const eng::Mesh* _mesh = nullptr;
    uint64_t _layout = 0;
    size_t _count = 0;
    int _width = 0, _height = 0, _tilesX = 0, _tilesY = 0;
    int _filter = 0, _wrap = 0;
    // The vertices of tile t are _byTile[_tileStart[t] .. _tileStart[t + 1]).
    std::vector<uint32_t> _tileStart;
    std::vector<uint32_t> _byTile;
    std::vector<uint32_t> _seen;
    uint32_t _stamp = 0;
    std::vector<eng::RenderTexture::TexelRect> _rects;
};

} // namespace app
