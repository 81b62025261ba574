#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "math/Vector3.h"

namespace SurfaceDeformation {

/// A hashed grid over fixed points (a mesh's vertices as they were made), answering "which of the points still
/// in play may lie in this box" in time that grows with the answer. Points taken out of play are never offered
/// again, so a region swept once costs nothing the next time. Points with a non-finite coordinate are never in
/// play.
class VertexGrid {
public:
    /// Builds the grid over `points` with cubic cells of `cellSize` (positive and finite) and every point in play.
    void Build(std::span<const eng::Vector3> points, float cellSize);
    /// Whether Build has run.
    bool IsBuilt() const { return _built; }
    /// Forgets everything.
    void Clear();

    /// Calls `visit(index, point)` for every point in play whose cell overlaps the box [lo, hi] (a superset of the
    /// points inside it), with the point as it was given to Build; a visit that returns true takes its point out of
    /// play. A box with a non-finite corner or wider
    /// than the grid visits every point in play.
    template <class Visit>
    void Query(eng::Vector3 lo, eng::Vector3 hi, Visit&& visit);

private:
    struct Cell {
        int32_t x, y, z;
        int32_t begin; // first entry in _items
        int32_t live;  // entries from begin still in play
    };
    static int32_t Coordinate(float v, float inverse);
    static uint64_t Hash(int32_t x, int32_t y, int32_t z);
    int32_t FindCell(int32_t x, int32_t y, int32_t z) const {
        if (_dense.empty()) return FindHashed(x, y, z);
        const int64_t dx = int64_t{x} - _x0, dy = int64_t{y} - _y0, dz = int64_t{z} - _z0;
        if (dx < 0 || dy < 0 || dz < 0 || dx >= _nx || dy >= _ny || dz >= _nz) return -1;
        return _dense[static_cast<size_t>((dz * _ny + dy) * _nx + dx)];
    }
    int32_t FindHashed(int32_t x, int32_t y, int32_t z) const;
    template <class Visit>
    void VisitCell(Cell& cell, Visit& visit);

    std::vector<Cell> _cells;
    std::vector<int32_t> _slots; // open addressing into _cells, -1 empty; size a power of two
    // When the cells' box is small (a level's model), a plain table over it instead of the hashed slots: the cell
    // at (x, y, z) is _dense[((z - z0) * ny + (y - y0)) * nx + (x - x0)], -1 empty.
    std::vector<int32_t> _dense;
    int32_t _x0 = 0, _y0 = 0, _z0 = 0, _nx = 0, _ny = 0, _nz = 0;
    std::vector<int32_t> _items; // point indices grouped by cell
    // The points themselves in the same order: a query reads them one after another instead of jumping about the
    // caller's array, which on a dense mesh is most of its time.
    std::vector<eng::Vector3> _points;
    float _inverse = 1.0f;
    bool _built = false;
};

template <class Visit>
void VertexGrid::VisitCell(Cell& cell, Visit& visit) {
    // Taken points are swapped behind the live ones, so the cell's live part stays packed.
    int32_t* items = _items.data() + cell.begin;
    eng::Vector3* points = _points.data() + cell.begin;
    for (int32_t k = 0; k < cell.live;) {
        if (visit(items[k], points[k])) {
            --cell.live;
            std::swap(items[k], items[cell.live]);
            std::swap(points[k], points[cell.live]);
        } else {
            ++k;
        }
    }
}

template <class Visit>
void VertexGrid::Query(eng::Vector3 lo, eng::Vector3 hi, Visit&& visit) {
    if (_cells.empty()) return;
    const bool finite = lo.x - lo.x == 0.0f && lo.y - lo.y == 0.0f && lo.z - lo.z == 0.0f && hi.x - hi.x == 0.0f &&
                        hi.y - hi.y == 0.0f && hi.z - hi.z == 0.0f;
    if (finite) {
        const int64_t x0 = Coordinate(lo.x, _inverse), x1 = Coordinate(hi.x, _inverse);
        const int64_t y0 = Coordinate(lo.y, _inverse), y1 = Coordinate(hi.y, _inverse);
        const int64_t z0 = Coordinate(lo.z, _inverse), z1 = Coordinate(hi.z, _inverse);
        const double span = double(x1 - x0 + 1) * double(y1 - y0 + 1) * double(z1 - z0 + 1);
        if (span <= static_cast<double>(_cells.size())) {
            for (int64_t z = z0; z <= z1; ++z)
                for (int64_t y = y0; y <= y1; ++y)
                    for (int64_t x = x0; x <= x1; ++x) {
                        const int32_t c =
                            FindCell(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(z));
                        if (c >= 0 && _cells[c].live > 0) VisitCell(_cells[c], visit);
                    }
            return;
        }
    }
    for (Cell& cell : _cells)
        if (cell.live > 0) VisitCell(cell, visit);
}

} // namespace SurfaceDeformation
