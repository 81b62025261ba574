/*
 * Sorts a mesh's vertices into square tiles of texels by what their texture coordinates read, then
 * answers which vertices a texture change may affect. The filing has to be built before it can
 * answer, and the caller tests whether it still fits the mesh and texture before relying on the
 * indices. An answer may include vertices whose own texels did not change, because a whole tile is
 * taken at a time.
 */
#include "VertexTexels.h"

#include <algorithm>
#include <cmath>

#include "mesh/Mesh.h"
#include "render/Texture.h"

namespace app {

namespace {

int Wrapped(int i, int size, eng::WrapMode wrap) {
    if (wrap == eng::WrapMode::Repeat) {
        // The remainder of a negative number is negative or zero in C++, so -1 with a size of 128
        // gives -1 and is lifted to 127.
        const int m = i % size;
        return m < 0 ? m + size : m;
    }
    return std::clamp(i, 0, size - 1);
}

// The columns (or rows) a sample at `coordinate` reads: the two texels around it, as Texture::Sample finds them
// (the point filter reads one of the same two).
void Reads(float coordinate, int size, eng::WrapMode wrap, int out[2]) {
    if (!std::isfinite(coordinate)) coordinate = 0.0f;
    // Bounds the value before the cast below, since converting a float that does not fit an int is
    // undefined.
    coordinate = std::fmax(-1.0e5f, std::fmin(1.0e5f, coordinate));
    // Texel centres lie at half steps. Coordinate 0 with 128 texels gives -0.5, so the pair is -1
    // and 0: texels 127 and 0 when repeating, 0 twice when clamped.
    const int first = static_cast<int>(std::floor(coordinate * static_cast<float>(size) - 0.5f));
    out[0] = Wrapped(first, size, wrap);
    out[1] = Wrapped(first + 1, size, wrap);
}

} // namespace

bool VertexTexels::Fits(const eng::Mesh& mesh, const eng::Texture& texture) const {
    return _mesh == &mesh && _layout == mesh.LayoutVersion() && _count == mesh.UVs().size() &&
           _width == texture.Width() && _height == texture.Height() && _filter == static_cast<int>(texture.Filter()) &&
           _wrap == static_cast<int>(texture.Wrap());
}

void VertexTexels::Build(const eng::Mesh& mesh, const eng::Texture& texture) {
    const std::vector<eng::Vector2>& uvs = mesh.UVs();
    _mesh = &mesh;
    _layout = mesh.LayoutVersion();
    _count = uvs.size();
    _width = std::max(1, texture.Width());
    _height = std::max(1, texture.Height());
    _filter = static_cast<int>(texture.Filter());
    _wrap = static_cast<int>(texture.Wrap());
    // Rounds up so a partial tile at the edge counts: 100 texels need 7 tiles of 16.
    _tilesX = (_width + TileTexels - 1) / TileTexels;
    _tilesY = (_height + TileTexels - 1) / TileTexels;
    const size_t tiles = static_cast<size_t>(_tilesX) * static_cast<size_t>(_tilesY);

    // Each vertex goes into every tile holding one of the (up to four) texels it reads, once.
    std::vector<uint32_t> tileOf;
    std::vector<uint32_t> vertexOf;
    tileOf.reserve(uvs.size() * 2);
    vertexOf.reserve(uvs.size() * 2);
    for (size_t i = 0; i < uvs.size(); ++i) {
        int xs[2], ys[2];
        Reads(uvs[i].x, _width, texture.Wrap(), xs);
        Reads(uvs[i].y, _height, texture.Wrap(), ys);
        uint32_t mine[4];
        int n = 0;
        for (int y : ys)
            for (int x : xs) {
                const uint32_t t = static_cast<uint32_t>((y / TileTexels) * _tilesX + x / TileTexels);
                // A vertex reading texels 15 and 16 in both directions touches four tiles, while
                // one well inside a tile finds the same tile four times and is filed once.
                if (std::find(mine, mine + n, t) == mine + n) mine[n++] = t;
            }
        for (int k = 0; k < n; ++k) {
            tileOf.push_back(mine[k]);
            vertexOf.push_back(static_cast<uint32_t>(i));
        }
    }
    _tileStart.assign(tiles + 1, 0);
    // Counts go one slot late so that the running sum turns them into starts. Tiles with 2, 0 and
    // 3 vertices give 0, 2, 0, 3 and then 0, 2, 2, 5; the empty tile gets the empty range 2 to 2.
    for (uint32_t t : tileOf)
        ++_tileStart[t + 1];
    for (size_t t = 0; t < tiles; ++t)
        _tileStart[t + 1] += _tileStart[t];
    _byTile.resize(tileOf.size());
    // A copy of the starts serves as write positions, leaving _tileStart itself intact for
    // lookups.
    std::vector<uint32_t> fill(_tileStart.begin(), _tileStart.end() - 1);
    for (size_t k = 0; k < tileOf.size(); ++k)
        _byTile[fill[tileOf[k]]++] = vertexOf[k];
    _seen.assign(uvs.size(), 0);
    _stamp = 0;
}

bool VertexTexels::ChangedSince(const eng::Texture& texture, uint64_t since, std::vector<uint32_t>& out) {
    out.clear();
    if (texture.Version() == since) return true;
    const auto* target = dynamic_cast<const eng::RenderTexture*>(&texture);
    if (!target || _tileStart.empty() || !target->DirtySince(since, _rects)) return false;
    // A new stamp makes all earlier marks stale without clearing them. When the counter wraps to
    // 0, the marks are wiped, since old ones could match again and 0 means not seen.
    if (++_stamp == 0) {
        std::fill(_seen.begin(), _seen.end(), 0u);
        _stamp = 1;
    }
    for (const eng::RenderTexture::TexelRect& r : _rects) {
        if (r.width <= 0 || r.height <= 0) continue;
        const int x0 = std::clamp(r.x, 0, _width - 1) / TileTexels;
        // The last texel is inclusive: x = 10 with width 10 ends at texel 19, so tiles 0 and 1 are
        // visited.
        const int x1 = std::clamp(r.x + r.width - 1, 0, _width - 1) / TileTexels;
        const int y0 = std::clamp(r.y, 0, _height - 1) / TileTexels;
        const int y1 = std::clamp(r.y + r.height - 1, 0, _height - 1) / TileTexels;
        for (int ty = y0; ty <= y1; ++ty)
            for (int tx = x0; tx <= x1; ++tx) {
                const size_t t = static_cast<size_t>(ty) * static_cast<size_t>(_tilesX) + static_cast<size_t>(tx);
                for (uint32_t k = _tileStart[t]; k < _tileStart[t + 1]; ++k) {
                    const uint32_t v = _byTile[k];
                    // A vertex can be filed under several tiles and rectangles can share tiles;
                    // the mark keeps it from being listed twice.
                    if (_seen[v] == _stamp) continue;
                    _seen[v] = _stamp;
                    out.push_back(v);
                }
            }
    }
    return true;
}

} // namespace app
