#pragma once

#include <vector>

#include "VisibleSurface.h"
#include "math/Vector3.h"

class Level;

namespace app {

/// The figures that say whether a level shows its shape, taken from what is drawn: the level model's mesh as the
/// deformers left it, moved by its material's displacement map as the shader moves it.
struct ShapeFigures {
    /// Root-mean-square distance from the swept surface (triangles whose corners were all moved or painted) to
    /// the nearest reference point, as a share of the model's size (the longest side of its box); 0 when nothing
    /// was swept.
    float shapeError = 0.0f;
    /// Share of the edges between two faces (positions welded) whose faces meet at more than 60 degrees.
    float sharpEdges = 0.0f;
    /// Share of the triangles that have collapsed (two corners on one point).
    float collapsed = 0.0f;
    /// The model's size in world units.
    float modelSize = 0.0f;
    /// How many triangles were swept.
    int sweptTriangles = 0;
};

/// Takes the shape figures of a level when it is finished, and the distance between the character's feet and the
/// visible surface while it is played.
class LevelFigures {
public:
    /// The shape figures of `level` as it is drawn now.
    static ShapeFigures Measure(const Level& level);
    /// The distance from `point` (world space) to the visible surface of `level`, looked for within `reach`;
    /// `reach` when no part of the surface is that near.
    float SurfaceDistance(const Level& level, eng::Vector3 point, float reach);

    /// Forgets the feet distances taken so far (a new level starts).
    void Restart() { _feet.clear(); }
    /// Takes the distance between the player's feet and the surface of `level` now.
    void SampleFeet(const Level& level, eng::Vector3 feet);
    /// The 99th percentile of the feet distances taken since Restart, as a share of `modelSize` (0 without any).
    float FeetGap(float modelSize) const;
    /// How many feet distances were taken.
    size_t FeetSamples() const { return _feet.size(); }

    /// The limits a finished level must keep: shape error and feet gap as shares of the model's size.
    static constexpr float MaxShapeError = 0.03f;
    static constexpr float MaxSharpEdges = 0.02f;
    static constexpr float MaxFeetGap = 0.02f;

private:
    std::vector<float> _feet;
    // The level model's surface as drawn, kept between looks so a look places only what changed.
    VisibleSurface _surface;
};

} // namespace app
