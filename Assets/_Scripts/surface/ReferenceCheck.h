#pragma once

#include <span>
#include <string>
#include <vector>

#include "math/Vector3.h"

namespace SurfaceDeformation {

/// Whether a level's reference points can shape its model: there are some, at least as many as the model has
/// vertices (so each vertex's nearest point lies close to where it should go), and none far off the model.
class ReferenceCheck {
public:
    /// What is wrong with `points` for a model with `vertices` (both in the same space), one sentence each; empty
    /// when nothing is.
    static std::vector<std::string> Problems(std::span<const eng::Vector3> vertices,
                                             std::span<const eng::Vector3> points);
    /// The size of a model: the longest side of the box round its vertices.
    static float ModelSize(std::span<const eng::Vector3> vertices);
    /// How far from the nearest vertex a point may lie, as a share of the model's size.
    static constexpr float FarShare = 0.15f;
};

} // namespace SurfaceDeformation
