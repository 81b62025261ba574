#include "surface/VertexGrid.h"

#include <algorithm>
#include <cmath>

namespace SurfaceDeformation {

int32_t VertexGrid::Coordinate(float v, float inverse) {
    // Clamped before the conversion so far-off points share the edge cells instead of overflowing; the mapping
    // stays monotonic, which is all the box query relies on.
    const float c = std::floor(v * inverse);
    return static_cast<int32_t>(std::clamp(c, -1.0e9f, 1.0e9f));
}

uint64_t VertexGrid::Hash(int32_t x, int32_t y, int32_t z) {
    uint64_t h = static_cast<uint32_t>(x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint32_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h ^ (h >> 29);
}

int32_t VertexGrid::FindHashed(int32_t x, int32_t y, int32_t z) const {
    const size_t mask = _slots.size() - 1;
    for (size_t s = Hash(x, y, z) & mask;; s = (s + 1) & mask) {
        const int32_t c = _slots[s];
        if (c < 0) return -1;
        const Cell& cell = _cells[c];
        if (cell.x == x && cell.y == y && cell.z == z) return c;
    }
}

void VertexGrid::Clear() {
    _cells.clear();
    _slots.clear();
    _items.clear();
    _points.clear();
    _dense.clear();
    _nx = _ny = _nz = 0;
    _built = false;
}

void VertexGrid::Build(std::span<const eng::Vector3> points, float cellSize) {
    Clear();
    _built = true;
    _inverse = 1.0f / cellSize;
    struct Keyed {
        int32_t x, y, z, index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const eng::Vector3& p = points[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
        keyed.push_back(
            {Coordinate(p.x, _inverse), Coordinate(p.y, _inverse), Coordinate(p.z, _inverse), static_cast<int32_t>(i)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.z != b.z) return a.z < b.z;
        if (a.y != b.y) return a.y < b.y;
        if (a.x != b.x) return a.x < b.x;
        return a.index < b.index;
    });
    _items.resize(keyed.size());
    _points.resize(keyed.size());
    for (size_t k = 0; k < keyed.size(); ++k) {
        _items[k] = keyed[k].index;
        _points[k] = points[static_cast<size_t>(keyed[k].index)];
        if (k == 0 || keyed[k].x != keyed[k - 1].x || keyed[k].y != keyed[k - 1].y || keyed[k].z != keyed[k - 1].z)
            _cells.push_back({keyed[k].x, keyed[k].y, keyed[k].z, static_cast<int32_t>(k), 0});
        ++_cells.back().live;
    }
    if (!_cells.empty()) {
        int32_t lo[3] = {_cells[0].x, _cells[0].y, _cells[0].z}, hi[3] = {lo[0], lo[1], lo[2]};
        for (const Cell& cell : _cells) {
            const int32_t c[3] = {cell.x, cell.y, cell.z};
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], c[k]);
                hi[k] = std::max(hi[k], c[k]);
            }
        }
        const double volume = (double(hi[0]) - lo[0] + 1) * (double(hi[1]) - lo[1] + 1) * (double(hi[2]) - lo[2] + 1);
        // A table of at most a few times the cells (or 64k entries), never more than 4M.
        if (volume <= std::min(4.0e6, std::max(65536.0, 8.0 * static_cast<double>(_cells.size())))) {
            _x0 = lo[0], _y0 = lo[1], _z0 = lo[2];
            _nx = hi[0] - lo[0] + 1, _ny = hi[1] - lo[1] + 1, _nz = hi[2] - lo[2] + 1;
            _dense.assign(static_cast<size_t>(volume), -1);
            for (size_t c = 0; c < _cells.size(); ++c) {
                const Cell& cell = _cells[c];
                _dense[static_cast<size_t>((int64_t{cell.z - _z0} * _ny + (cell.y - _y0)) * _nx + (cell.x - _x0))] =
                    static_cast<int32_t>(c);
            }
            return;
        }
    }
    size_t slots = 16;
    while (slots < _cells.size() * 2)
        slots *= 2;
    _slots.assign(slots, -1);
    const size_t mask = slots - 1;
    for (size_t c = 0; c < _cells.size(); ++c) {
        size_t s = Hash(_cells[c].x, _cells[c].y, _cells[c].z) & mask;
        while (_slots[s] >= 0)
            s = (s + 1) & mask;
        _slots[s] = static_cast<int32_t>(c);
    }
}

} // namespace SurfaceDeformation
