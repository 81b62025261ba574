/*
 * Checks the box queries of TriangleTree against slower answers that are easy to trust: a scan
 * over all triangles, and a second tree that is refitted in full. A tree is built once from
 * vertices and index triples, and after the vertices move it is refitted with the same triangles
 * before it is queried again. Further cases cover an empty tree and many triangles in one place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "paint/TriangleTree.h"

using namespace eng;

namespace {

// A soup of random small and large triangles and random boxes: the tree must find every triangle whose box
// overlaps, before and after the vertices move.
TEST(TriangleTreeTest, FindsEveryTriangleABruteForceScanFinds) {
    // A fixed seed gives the same soup and the same boxes on each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(-10.0f, 10.0f), offset(-0.5f, 0.5f);
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (int t = 0; t < 3000; ++t) {
        Vector3 base(position(random), position(random), position(random));
        // One triangle in fifty is eight times larger, so some boxes reach far across their
        // neighbours.
        float size = t % 50 == 0 ? 8.0f : 1.0f;
        for (int k = 0; k < 3; ++k) {
            vertices.push_back(base + Vector3(offset(random), offset(random), offset(random)) * size);
            // No vertices are shared: triangle t owns vertices 3t to 3t + 2, which the scan below
            // relies on.
            triangles.push_back(static_cast<int>(vertices.size()) - 1);
        }
    }
    TriangleTree tree;
    tree.Build(vertices, triangles);
    EXPECT_EQ(tree.TriangleCount(), 3000);

    auto check = [&] {
        for (int q = 0; q < 200; ++q) {
            Vector3 centre(position(random), position(random), position(random));
            Vector3 half = Vector3(1, 1, 1) * (q % 10 == 0 ? 4.0f : 0.6f);
            std::vector<int> found;
            tree.Query(centre - half, centre + half, found);
            std::sort(found.begin(), found.end());
            // In a sorted list equal numbers are neighbours, so this shows that no triangle is
            // returned twice.
            EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
            for (int t = 0; t < 3000; ++t) {
                Vector3 lo = vertices[static_cast<size_t>(3 * t)], hi = lo;
                for (int k = 1; k < 3; ++k) {
                    lo = Vector3::Min(lo, vertices[static_cast<size_t>(3 * t + k)]);
                    hi = Vector3::Max(hi, vertices[static_cast<size_t>(3 * t + k)]);
                }
                // Boxes that merely touch count as overlapping, hence <= and >=.
                bool overlaps = lo.x <= centre.x + half.x && hi.x >= centre.x - half.x && lo.y <= centre.y + half.y &&
                                hi.y >= centre.y - half.y && lo.z <= centre.z + half.z && hi.z >= centre.z - half.z;
                // Only missing triangles fail here. The query may return extra ones whose boxes do
                // not overlap.
                if (overlaps) {
                    ASSERT_TRUE(std::binary_search(found.begin(), found.end(), t)) << t;
                }
            }
        }
    };
    check();
    // Swapping the axes, halving one and shifting another moves the vertices far from where the
    // tree was built, so stale boxes would lose triangles. The check reads the same vector and
    // sees the new positions.
    for (Vector3& v : vertices)
        v = Vector3(v.y, v.z * 0.5f, v.x + 3.0f);
    tree.Refit(vertices, triangles);
    check();
}

// A partial refit over the box of a change answers every query exactly as a full refit of the same vertices.
TEST(TriangleTreeTest, RefitOverTheChangedBoxEqualsAFullRefit) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> position(-10.0f, 10.0f), offset(-0.5f, 0.5f);
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (int t = 0; t < 2000; ++t) {
        Vector3 base(position(random), position(random), position(random));
        for (int k = 0; k < 3; ++k) {
            vertices.push_back(base + Vector3(offset(random), offset(random), offset(random)));
            triangles.push_back(static_cast<int>(vertices.size()) - 1);
        }
    }
    TriangleTree partial, full;
    partial.Build(vertices, triangles);
    full.Build(vertices, triangles);
    for (int round = 0; round < 5; ++round) {
        // Every vertex near one point moves by up to a unit; the change box holds where they were and are.
        const Vector3 centre(position(random), position(random), position(random));
        Vector3 lo = centre, hi = centre;
        for (Vector3& v : vertices) {
            if ((v - centre).Magnitude() > 3.0f) continue;
            // The box grows by the old position before the move and by the new one after it. With
            // the new one alone, the refit could pass over the place a triangle has left.
            lo = Vector3::Min(lo, v), hi = Vector3::Max(hi, v);
            v = v + Vector3(offset(random), offset(random), offset(random)) * 2.0f;
            lo = Vector3::Min(lo, v), hi = Vector3::Max(hi, v);
        }
        partial.Refit(vertices, triangles, lo, hi);
        full.Refit(vertices, triangles);
        EXPECT_EQ(partial.RootBounds().center, full.RootBounds().center) << round;
        EXPECT_EQ(partial.RootBounds().extents, full.RootBounds().extents) << round;
        for (int q = 0; q < 300; ++q) {
            const Vector3 at(position(random), position(random), position(random));
            const Vector3 half = Vector3(1, 1, 1) * (q % 10 == 0 ? 4.0f : 0.7f);
            std::vector<int> a, b;
            partial.Query(at - half, at + half, a);
            full.Query(at - half, at + half, b);
            // Both trees were built from the same input, so the results are compared unsorted: the
            // order must match too. The partial tree is not rebuilt between rounds, so an error
            // left by one round can show in a later one.
            ASSERT_EQ(a, b) << round << ", " << q;
        }
    }
}

TEST(TriangleTreeTest, EmptyAndCoincidentTrianglesAreHandled) {
    TriangleTree tree;
    tree.Build({}, {});
    std::vector<int> found;
    tree.Query(Vector3(-1, -1, -1), Vector3(1, 1, 1), found);
    EXPECT_TRUE(found.empty());
    // A thousand triangles at one point still make a balanced, searchable tree.
    std::vector<Vector3> vertices(3, Vector3(1, 2, 3));
    std::vector<int> triangles;
    for (int t = 0; t < 1000; ++t)
        triangles.insert(triangles.end(), {0, 1, 2});
    tree.Build(vertices, triangles);
    // The query box has no size and sits exactly on the triangles, which must still count as a
    // hit.
    tree.Query(Vector3(1, 2, 3), Vector3(1, 2, 3), found);
    EXPECT_EQ(found.size(), 1000u);
    // With one triangle to a leaf there would be at least 1000 nodes, so leaves must hold several
    // even when no split can tell the triangles apart.
    EXPECT_LT(tree.NodeCount(), 1000);
}

} // namespace
