#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "surface/TargetTree.h"

using eng::Vector3;
using SurfaceDeformation::TargetTree;

namespace {

// The plain scan the tree must agree with: the smallest squared distance, the first of equals, never a target at
// an undefined distance.
int Scan(const std::vector<Vector3>& targets, Vector3 p) {
    int best = -1;
    float bestD = INFINITY;
    for (size_t i = 0; i < targets.size(); ++i) {
        const float d = (targets[i] - p).SqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Points over a ball's surface, with repeats (ties), a few far and non-finite ones; `seed` varies them.
std::vector<Vector3> Points(size_t count, uint32_t seed) {
    std::vector<Vector3> out;
    uint32_t s = seed;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f * 2.0f - 1.0f;
    };
    while (out.size() < count) {
        const Vector3 v(next(), next(), next());
        if (v.SqrMagnitude() < 0.01f) continue;
        out.push_back(v.Normalized());
        if (out.size() % 97 == 0) out.push_back(out[out.size() / 2]);
        if (out.size() % 501 == 0) out.push_back(Vector3(NAN, 0.0f, 0.0f));
        if (out.size() % 733 == 0) out.push_back(Vector3(INFINITY, 1.0f, 1.0f));
    }
    out.resize(count);
    return out;
}

// Trees over many points are kept and copied when a later build is over the same points: a copy must answer as a
// fresh build, and points that differ in one bit of one coordinate, or in count, must get a tree of their own.
TEST(TargetTreeTest, KeptBuildsAnswerAsFreshOnesAndOnlyForTheSamePoints) {
    const std::vector<Vector3> a = Points(5000, 1), b = Points(5000, 2), small = Points(300, 3);
    std::vector<Vector3> nudged = a;
    uint32_t bits;
    std::memcpy(&bits, &nudged[2500].x, sizeof bits);
    ++bits;
    std::memcpy(&nudged[2500].x, &bits, sizeof bits);
    nudged[2500].x += 0.05f; // and far enough to change some answers
    std::vector<Vector3> shorter(a.begin(), a.end() - 1);
    const struct {
        const char* name;
        const std::vector<Vector3>* targets;
    } builds[] = {{"a", &a},
                  {"b", &b},
                  {"a again", &a},
                  {"a nudged", &nudged},
                  {"a one shorter", &shorter},
                  {"small", &small},
                  {"b again", &b},
                  {"a after four others", &a}};
    for (const auto& build : builds) {
        TargetTree tree;
        tree.Build(*build.targets);
        ASSERT_EQ(tree.Targets().size(), build.targets->size()) << build.name;
        EXPECT_EQ(std::memcmp(tree.Targets().data(), build.targets->data(), build.targets->size() * sizeof(Vector3)), 0)
            << build.name;
        for (int k = 0; k < 400; ++k) {
            const float t = 0.37f * static_cast<float>(k);
            const Vector3 p = k == 0 ? a[2500] + Vector3(0.01f, 0, 0)
                                     : Vector3(std::cos(t), std::sin(1.7f * t), std::sin(t)) * (0.8f + 0.001f * k);
            ASSERT_EQ(tree.Nearest(p), Scan(*build.targets, p)) << build.name << ", point " << k;
        }
    }
}

} // namespace
