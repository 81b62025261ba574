/*
 * Checks two classes that save work when a mesh or its displacement map changes a little. A
 * VisibleSurface kept through many changes must give the same distances as one built anew, and
 * both are measured against a plain search over all triangles. VertexTexels must name each vertex
 * whose map sample a stroke altered, or say that it cannot tell. Both depend on the map's change
 * records, so the tests write texels directly and then call MarkModified, with or without the
 * painted rectangles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "VertexTexels.h"
#include "VisibleSurface.h"
#include "math/Matrix4x4.h"
#include "mesh/Mesh.h"
#include "render/RenderTexture.h"
#include "render/SurfaceShading.h"
#include "render/Texture2D.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Adds nothing to the engine fixture; it gives the tests here their own suite name.
class VisibleSurfaceTest : public eng::testing::EngineTest {};

// Distance to a segment, and to a triangle as the nearer of its plane (when the foot falls inside) and its edges:
// worked out another way than the surface's own test.
float ToSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // Clamping keeps the nearest point between the two ends. A segment of zero length takes t = 0,
    // which avoids dividing by zero and gives the distance to a.
    const float t = len2 > 0.0f ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - p).Magnitude();
}
float ToTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    float best = std::min({ToSegment(p, a, b), ToSegment(p, b, c), ToSegment(p, c, a)});
    const Vector3 n = Vector3::Cross(b - a, c - a);
    // The normal's length is twice the triangle's area. A triangle with almost none has no usable
    // plane, and its edges, already measured, are the whole answer.
    if (n.SqrMagnitude() > 1e-20f) {
        const Vector3 u = n.Normalized();
        const Vector3 foot = p - u * Vector3::Dot(p - a, u);
        // The foot is inside when it lies on the inner side of all three edges, judged against the
        // triangle's own normal, so either winding works. Zero counts as inside: the foot is then
        // on an edge.
        const bool inside = Vector3::Dot(Vector3::Cross(b - a, foot - a), n) >= 0 &&
                            Vector3::Dot(Vector3::Cross(c - b, foot - b), n) >= 0 &&
                            Vector3::Dot(Vector3::Cross(a - c, foot - c), n) >= 0;
        if (inside) best = std::min(best, (foot - p).Magnitude());
    }
    return best;
}

// Every vertex placed afresh and every triangle looked at.
float EveryTriangle(const Mesh& mesh, const Matrix4x4& model, const Texture& map, Vector3 point, float reach) {
    // The displacement is added after the model matrix, so offsets in the map are in world units
    // and directions, and the model does not turn or scale them.
    std::vector<Vector3> placed;
    for (size_t i = 0; i < mesh.Vertices().size(); ++i)
        placed.push_back(model.MultiplyPoint3x4(mesh.Vertices()[i]) + SurfaceShading::Displacement(map, mesh.UVs()[i]));
    // Starting from the reach caps the result: when no triangle is nearer, the reach itself comes
    // back.
    float best = reach;
    const auto& t = mesh.Triangles();
    // Three indices make a triangle; the bound k + 2 leaves out an incomplete group at the end.
    for (size_t k = 0; k + 2 < t.size(); k += 3)
        best = std::min(best, ToTriangle(point, placed[static_cast<size_t>(t[k])],
                                         placed[static_cast<size_t>(t[k + 1])], placed[static_cast<size_t>(t[k + 2])]));
    return best;
}

// A surface kept up to date over moves, strokes of paint (one or two between looks, or a change that does not say
// where) and a moved model must answer as one placed afresh, and as every triangle looked at.
TEST_F(VisibleSurfaceTest, KeptUpToDateItAnswersAsASurfacePlacedAfresh) {
    // The steps below address vertices by number up to 300, so the sphere must stay fine enough to
    // have at least 301.
    auto mesh = Mesh::CreateSphere(1.0f, 24, 16);
    RenderTexture map(40, 24, TextureFormat::RGBAFloat, 0);
    // Repeat makes columns 39 and 0 neighbours, which the step over the seam needs.
    map.SetWrap(WrapMode::Repeat);
    map.Clear(Color(0, 0, 0, 0));
    Matrix4x4 model = Matrix4x4::Identity();
    app::VisibleSurface kept;
    // Writing through Pixels does not say what changed, so the rectangle is passed to MarkModified
    // afterwards. The offset replaces what was there and is not blended with it.
    auto stroke = [&](RenderTexture::TexelRect r, Color offset) {
        Color* texels = map.Pixels();
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x)
                texels[y * map.Width() + x] = offset;
        const RenderTexture::TexelRect rects[] = {r};
        map.MarkModified(rects);
    };
    // The steps build on one another: mesh, map and model keep each change, so the kept surface
    // carries its state through the whole list. Changing their order changes what the later ones
    // test.
    const struct {
        const char* change;
        std::function<void()> make;
    } steps[] = {
        {"nothing", [] {}},
        {"a stroke",
         [&] {
             stroke({3, 4, 6, 5}, Color(0.0f, 0.2f, 0.05f, 1.0f));
         }},
        {"two strokes, one over the seam",
         [&] {
             // Columns 0 and 1, then 37 to 39 of 40, meet across the seam. Two separate changes
             // are recorded before one Update, which must take in both.
             stroke({0, 10, 2, 4}, Color(0.1f, -0.1f, 0.0f, 1.0f));
             stroke({37, 10, 3, 4}, Color(-0.15f, 0.0f, 0.1f, 1.0f));
         }},
        {"moved vertices",
         [&] {
             std::vector<int> which;
             std::vector<Vector3> to;
             // Takes 20 vertices, 30 to 87 in steps of 3, and pushes them out to 1.3 times their
             // distance from the centre.
             for (int i = 30; i < 90; i += 3) {
                 which.push_back(i);
                 to.push_back(mesh->Vertices()[static_cast<size_t>(i)] * 1.3f);
             }
             mesh->SetVertexSubset(which, to);
         }},
        {"a whole new set of positions",
         [&] {
             // Works on a copy and hands back the full set, so the mesh is not told which vertices
             // differ, as it is with SetVertexSubset.
             std::vector<Vector3> all = mesh->Vertices();
             for (size_t i = 100; i < all.size(); i += 5)
                 all[i] = all[i] * 0.8f;
             mesh->SetVertices(all);
         }},
        {"two moves between looks",
         [&] {
             // Two subsets are set before the next Update; taking in only the last one would leave
             // vertices 5 and 6 where they were.
             const int a[] = {5, 6}, b[] = {300};
             const Vector3 pa[] = {Vector3(0, 1.5f, 0), Vector3(0.1f, 1.5f, 0)}, pb[] = {Vector3(1.4f, 0, 0)};
             mesh->SetVertexSubset(a, pa);
             mesh->SetVertexSubset(b, pb);
         }},
        {"a change that does not say where",
         [&] {
             map.Pixels()[5 * map.Width() + 20] = Color(0.3f, 0.3f, 0.3f, 1.0f);
             map.MarkModified();
         }},
        {"a moved model", [&] { model = Matrix4x4::Translate(Vector3(0.5f, -0.25f, 2.0f)); }},
        {"a stroke and moved vertices",
         [&] {
             // Covers columns 12 to 20 over the full height, and the mesh changes as well before
             // the surface is updated, so both sources of change have to be handled together.
             stroke({12, 0, 9, 24}, Color(0.0f, 0.0f, -0.2f, 1.0f));
             const int which[] = {0, 7, 200};
             const Vector3 to[] = {Vector3(0, 0, 0), Vector3(0.2f, 1.4f, 0), Vector3(-1.2f, 0, 0.3f)};
             mesh->SetVertexSubset(which, to);
         }},
    };
    for (const auto& step : steps) {
        step.make();
        // Update has to follow every change and come before Distance, which answers from the
        // vertices placed here.
        kept.Update(*mesh, model, &map);
        app::VisibleSurface fresh;
        fresh.Update(*mesh, model, &map);
        EXPECT_TRUE(kept.Placed() == fresh.Placed()) << "after " << step.change;
        // The horizontal distance r grows from 0.2 at k = 0 to 2.27 at k = 23, so the points run
        // from well inside the unit sphere to well outside it.
        for (int k = 0; k < 24; ++k) {
            // Points on, near, inside and far from the model, all round it.
            const float a = 0.7f * static_cast<float>(k), r = 0.2f + 0.09f * static_cast<float>(k);
            const Vector3 point =
                model.MultiplyPoint3x4(Vector3(r * std::cos(a), 0.8f * std::sin(1.3f * a), r * std::sin(a)));
            // Distance takes the same point twice, in world space and in the model's space; the
            // two must agree, so this one is worked back from the first.
            const Vector3 local = model.Inverse().MultiplyPoint3x4(point);
            const float got = kept.Distance(*mesh, point, local, 100.0f, 2.0f);
            // Equality is exact here, because both surfaces should do the same arithmetic. The
            // search over all triangles uses other formulas, so the next check allows for
            // rounding.
            EXPECT_EQ(got, fresh.Distance(*mesh, point, local, 100.0f, 2.0f)) << step.change << ", point " << k;
            EXPECT_NEAR(got, EveryTriangle(*mesh, model, map, point, 2.0f), 1e-5f) << step.change << ", point " << k;
        }
    }
    // Nothing is nearer than the reach when the model is far away.
    EXPECT_EQ(kept.Distance(*mesh, Vector3(50, 0, 0), Vector3(50, 0, 0), 100.0f, 2.0f), 2.0f);
}

// After a stroke, every vertex whose sample changed is among those named (under either wrap mode, coordinates on
// the edges and beyond them included); an unchanged target names none, a picture cannot say.
TEST_F(VisibleSurfaceTest, TheVerticesOverPaintedTexelsAreAllNamed) {
    Mesh mesh;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    // Goes two steps beyond the map on every side: u runs from -0.047 to 1.053 and v from -2/24 to
    // 26/24. The v values fall on texel edges, while u is shifted by 0.003 * 40 = 0.12 of a texel.
    for (int j = -2; j <= 26; ++j)
        for (int i = -2; i <= 42; ++i) {
            vertices.emplace_back(static_cast<float>(i), static_cast<float>(j), 0.0f);
            uvs.emplace_back(static_cast<float>(i) / 40.0f + 0.003f, static_cast<float>(j) / 24.0f);
        }
    mesh.SetVertices(vertices);
    mesh.SetUVs(uvs);
    // Two opposite corners, a small block in the middle, one full row and a band over the full
    // height. The corners matter most for wrapping: under Repeat they also touch samples on the
    // far side.
    const RenderTexture::TexelRect strokes[] = {
        {0, 0, 1, 1}, {39, 23, 1, 1}, {14, 15, 3, 2}, {0, 8, 40, 1}, {16, 0, 16, 24}};
    for (WrapMode wrap : {WrapMode::Repeat, WrapMode::Clamp})
        for (const RenderTexture::TexelRect& r : strokes) {
            RenderTexture map(40, 24, TextureFormat::RGBAFloat, 0);
            map.SetWrap(wrap);
            map.Clear(Color(0, 0, 0, 0));
            app::VertexTexels texels;
            texels.Build(mesh, map);
            ASSERT_TRUE(texels.Fits(mesh, map));
            std::vector<uint32_t> named;
            // ChangedSince compares against this version, so it is read before any texel is
            // written. True means that it can tell what changed, and here the list stays empty
            // because nothing did.
            const uint64_t before = map.Version();
            EXPECT_TRUE(texels.ChangedSince(map, before, named));
            EXPECT_TRUE(named.empty());
            // The samples are saved before the stroke; without them there would be nothing to
            // compare the new ones with.
            std::vector<Color> was;
            for (const Vector2& uv : uvs)
                was.push_back(map.Sample(uv));
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x)
                    map.Pixels()[y * 40 + x] = Color(1, 1, 1, 1);
            const RenderTexture::TexelRect rects[] = {r};
            map.MarkModified(rects);
            ASSERT_TRUE(texels.ChangedSince(map, before, named));
            std::vector<bool> isNamed(uvs.size(), false);
            for (uint32_t v : named)
                isNamed[v] = true;
            int changed = 0;
            // The check goes one way: naming a vertex whose sample stayed the same only costs
            // work, but missing a changed one would leave it in its old place.
            for (size_t i = 0; i < uvs.size(); ++i)
                if (!(map.Sample(uvs[i]) == was[i])) {
                    ++changed;
                    EXPECT_TRUE(isNamed[i]) << "vertex " << i << " at " << uvs[i].x << ", " << uvs[i].y
                                            << " (stroke at " << r.x << ", " << r.y << ")";
                }
            // Without a changed sample the loop above would pass with nothing tested.
            EXPECT_GT(changed, 0);
            // A change that does not say where, and a picture, leave every vertex to be sampled again.
            map.MarkModified();
            EXPECT_FALSE(texels.ChangedSince(map, before, named));
        }
    Texture2D picture(40, 24, TextureFormat::RGBA8);
    app::VertexTexels texels;
    texels.Build(mesh, picture);
    std::vector<uint32_t> named;
    // A version other than the picture's own is passed, so the answer cannot simply be that
    // nothing has changed.
    EXPECT_FALSE(texels.ChangedSince(picture, picture.Version() + 1, named));
}

} // namespace
