/*
 * Checks the reference points generated from a mesh and an optional relief image, and the check
 * that judges such points. A sphere serves as the model because the right place for a point is
 * then one number, its distance from the centre. The first test expects the check to accept
 * generated points; the second hands it three broken sets and expects exactly one problem for
 * each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/Texture2D.h"
#include "surface/EvenMesh.h"
#include "surface/ReferenceCheck.h"
#include "surface/ReferenceSurface.h"

using eng::Vector3;
using SurfaceDeformation::ReferenceCheck;
using SurfaceDeformation::ReferenceSurface;

namespace {

// The size is a diameter, so Sphere(2.0f) has radius 1.
std::unique_ptr<eng::Mesh> Sphere(float diameter) {
    SurfaceDeformation::ShapeRecipe r;
    r.size = {diameter, diameter, diameter};
    std::string error;
    return SurfaceDeformation::EvenMesh::Build(r, error);
}

// The points lie on the model where the relief is 0 and `height` above it where it is 1, and there are several
// for every vertex, so each vertex's nearest point is close to where it belongs.
TEST(ReferenceSurfaceTest, PointsCoverTheModelDenselyAndRiseWithTheRelief) {
    const auto sphere = Sphere(2.0f);
    eng::Texture2D flat(4, 4), raised(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            flat.SetPixel(x, y, eng::Color(0, 0, 0, 1));
            raised.SetPixel(x, y, eng::Color(1, 1, 1, 1));
        }
    struct Case {
        const eng::Texture2D* relief;
        float height, radius;
    };
    // A uniform relief moves the whole sphere evenly: 1 + 0.25 = 1.25 and 1 - 0.2 = 0.8. With no
    // relief or a black one, the height of 0.3 must have no effect.
    for (const Case& c : {Case{nullptr, 0.3f, 1.0f}, Case{&flat, 0.3f, 1.0f}, Case{&raised, 0.25f, 1.25f},
                          Case{&raised, -0.2f, 0.8f}}) {
        const auto points = ReferenceSurface::PointsOf(*sphere, c.relief, c.height);
        EXPECT_GE(points.size(), 3 * static_cast<size_t>(sphere->VertexCount()));
        float worst = 0.0f;
        for (const Vector3& p : points)
            worst = std::max(worst, std::abs(p.Magnitude() - c.radius));
        // Edge middles sit a little inside the curved surface.
        EXPECT_LT(worst, 0.005f) << "height " << c.height;
        EXPECT_TRUE(ReferenceCheck::Problems(sphere->Vertices(), points).empty());
    }
}

TEST(ReferenceSurfaceTest, TheCheckNamesPointsThatAreMissingTooFewOrFarOff) {
    const auto sphere = Sphere(2.0f);
    const auto& vertices = sphere->Vertices();
    // These points are the model's own vertices, so their number is the sole thing wrong.
    std::vector<Vector3> few(vertices.begin(), vertices.begin() + 100);
    std::vector<Vector3> far = ReferenceSurface::PointsOf(*sphere, nullptr, 0.0f);
    far[7] = Vector3(0, 5, 0);
    // An undefined position must count as far off too, which makes 2 with the point above.
    far[8] = Vector3(NAN, 0, 0);
    struct Case {
        std::vector<Vector3> points;
        const char* says;
    };
    const Case cases[] = {
        {{}, "has no reference points"},
        {few, "has 100 reference points for a model of"},
        {far, "has 2 reference points far off the model"},
    };
    for (const Case& c : cases) {
        const auto problems = ReferenceCheck::Problems(vertices, c.points);
        ASSERT_EQ(problems.size(), 1u) << c.says;
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
    }
}

} // namespace
