/*
 * Tests a set of reference points against a model's vertices and returns a sentence for each
 * problem found. ModelSize turns the model's bounding box into a length, and Problems takes a
 * share of it as the distance limit, so the test works alike for small and large models. Nothing
 * is stored between calls.
 */
#include "surface/ReferenceCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "surface/TargetTree.h"

namespace SurfaceDeformation {

float ReferenceCheck::ModelSize(std::span<const eng::Vector3> vertices) {
    if (vertices.empty()) return 0.0f;
    eng::Vector3 lo = vertices[0], hi = vertices[0];
    for (const eng::Vector3& v : vertices) {
        lo = eng::Vector3::Min(lo, v);
        hi = eng::Vector3::Max(hi, v);
    }
    const eng::Vector3 e = hi - lo;
    return std::max({e.x, e.y, e.z});
}

std::vector<std::string> ReferenceCheck::Problems(std::span<const eng::Vector3> vertices,
                                                  std::span<const eng::Vector3> points) {
    std::vector<std::string> problems;
    char text[256];
    if (points.empty()) {
        problems.push_back("has no reference points: the tools have nowhere to move the surface to");
        return problems;
    }
    if (points.size() < vertices.size()) {
        std::snprintf(text, sizeof text,
                      "has %zu reference points for a model of %zu vertices: at least as many points as vertices "
                      "are needed, or vertices pile up on the same few points",
                      points.size(), vertices.size());
        problems.push_back(text);
    }
    // Without vertices there is no size and no nearest vertex, so the distance test is left out.
    if (vertices.empty()) return problems;
    TargetTree tree;
    tree.Build(vertices);
    const float size = ModelSize(vertices);
    const float limit = FarShare * size;
    size_t far = 0;
    float farthest = 0.0f;
    for (const eng::Vector3& p : points) {
        const int nearest = tree.Nearest(p);
        const float d = nearest < 0 ? INFINITY : (vertices[static_cast<size_t>(nearest)] - p).Magnitude();
        // Written as a negated <= so that a NaN distance counts as far; std::max then keeps the
        // old farthest, because comparing with NaN is false. A model 3.2 across has a limit of
        // 0.48.
        if (!(d <= limit)) {
            ++far;
            farthest = std::max(farthest, d);
        }
    }
    if (far > 0) {
        std::snprintf(text, sizeof text,
                      "has %zu reference points far off the model (more than %.3g from it, %.0f%% of its size; the "
                      "farthest %.3g)",
                      far, limit, FarShare * 100.0f, farthest);
        problems.push_back(text);
    }
    return problems;
}

} // namespace SurfaceDeformation
