/*
 * Builds a mesh from each shape recipe and checks its geometry from the raw vertex, normal and
 * triangle arrays, then feeds in recipes that must be refused. The first test welds vertices by
 * position, counts the faces on each edge and shares face areas out among the welded points, so
 * one pass over the triangles serves the closedness, facing and evenness checks. The second test
 * expects no mesh and an error text that names the cause.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "surface/EvenMesh.h"

using eng::Vector3;
using SurfaceDeformation::EvenMesh;
using SurfaceDeformation::ShapeRecipe;

namespace {

ShapeRecipe Recipe(const char* shape, Vector3 size, float rounding = 0.5f) {
    ShapeRecipe r;
    r.shape = shape;
    r.size = size;
    r.rounding = rounding;
    return r;
}

// Every shape: a closed surface (each edge, positions welded, between exactly two faces) whose faces front
// outward, with texture coordinates in 0..1, of the game's size, and with about the same surface round every
// vertex: the share a tool covers is the share of the vertices it moves.
TEST(EvenMeshTest, EveryShapeIsClosedFrontsOutwardAndSpreadsItsVerticesEvenly) {
    const std::vector<ShapeRecipe> recipes = {
        Recipe("sphere", {3.2f, 3.2f, 3.2f}),  Recipe("blob", {3.0f, 3.0f, 3.0f}),
        Recipe("capsule", {2.4f, 3.6f, 2.4f}), Recipe("cylinder", {3.0f, 3.0f, 3.0f}, 0.5f),
        Recipe("torus", {3.6f, 1.4f, 3.6f}),   Recipe("roundedbox", {3.0f, 3.0f, 2.4f}, 0.7f),
    };
    for (const ShapeRecipe& recipe : recipes) {
        SCOPED_TRACE(recipe.shape);
        std::string error;
        const auto mesh = EvenMesh::Build(recipe, error);
        ASSERT_TRUE(mesh) << error;
        EXPECT_GE(mesh->VertexCount(), 5000);
        EXPECT_LE(mesh->VertexCount(), 16000);
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        ASSERT_EQ(mesh->UVs().size(), v.size());
        for (const auto& uv : mesh->UVs()) {
            EXPECT_GE(std::min(uv.x, uv.y), 0.0f);
            EXPECT_LE(std::max(uv.x, uv.y), 1.0f);
        }
        std::map<std::tuple<float, float, float>, int> ids;
        std::vector<int> id(v.size());
        // Vertices that share a position but not their texture coordinates would look like open
        // borders, so equal positions get one id. The match is exact, not within a tolerance. For
        // a repeated position emplace inserts nothing and returns the id given first.
        for (size_t i = 0; i < v.size(); ++i)
            id[i] = ids.emplace(std::make_tuple(v[i].x, v[i].y, v[i].z), static_cast<int>(ids.size())).first->second;
        std::map<std::pair<int, int>, int> edges;
        std::vector<double> area(ids.size(), 0.0);
        const auto& t = mesh->Triangles();
        int inward = 0;
        for (size_t k = 0; k + 2 < t.size(); k += 3) {
            const Vector3 face = Vector3::Cross(v[t[k + 1]] - v[t[k]], v[t[k + 2]] - v[t[k]]);
            // The cross product follows the winding and the summed normals follow the shading, so
            // this catches a disagreement between the two. A face without area gives zero and
            // counts as inward too.
            if (Vector3::Dot(face, n[t[k]] + n[t[k + 1]] + n[t[k + 2]]) <= 0.0f) ++inward;
            for (int e = 0; e < 3; ++e) {
                const int a = id[t[k + e]], b = id[t[k + (e + 1) % 3]];
                // Sorting the two ids brings both directions of an edge to one entry. A border
                // ends at 1, and a fin where three faces meet ends at 3.
                ++edges[{std::min(a, b), std::max(a, b)}];
                // The cross product is twice the triangle's area, so a sixth of it is the third
                // that belongs to each corner.
                area[static_cast<size_t>(a)] += face.Magnitude() / 6.0;
            }
        }
        EXPECT_EQ(inward, 0) << "faces that front inward";
        int open = 0;
        for (const auto& [edge, faces] : edges)
            open += faces != 2;
        EXPECT_EQ(open, 0) << "edges not between exactly two faces";
        std::sort(area.begin(), area.end());
        // With 5000 welded points this takes the entries at 100 and 4899 of the sorted areas, so a
        // few odd vertices at either end cannot decide the ratio.
        const double low = area[area.size() / 50], high = area[area.size() - 1 - area.size() / 50];
        EXPECT_LT(high / low, 2.6) << "the surface round a vertex, 98th over 2nd percentile";
    }
}

TEST(EvenMeshTest, ARecipeThatCannotBeBuiltSaysWhy) {
    struct Case {
        ShapeRecipe recipe;
        const char* says;
    };
    ShapeRecipe fine = Recipe("sphere", {2, 2, 2});
    // Each copy is taken before any field changes, so it differs from a valid recipe in one field
    // and only that field can cause the refusal.
    ShapeRecipe noSpacing = fine, tooFine = fine, unknown = fine, noHole = Recipe("torus", {2.0f, 1.2f, 2.0f});
    noSpacing.spacing = 0.0f;
    tooFine.spacing = 0.001f;
    unknown.shape = "teapot";
    const Case cases[] = {
        {noSpacing, "spacing must be positive"},
        {tooFine, "too fine"},
        {unknown, "unknown shape \"teapot\""},
        {noHole, "needs a hole"},
        {Recipe("sphere", {-1, 2, 2}), "size must be positive"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(EvenMesh::Build(c.recipe, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

} // namespace
