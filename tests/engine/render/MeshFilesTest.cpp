/*
 * Checks that meshes are read correctly from OBJ text and from JSON descriptions of primitives,
 * first through the parsers and then through the asset store. The geometric tests do not compare
 * index lists: they take the cross product of a triangle's edges and require it to agree with a
 * direction known to point outward, so they hold however a polygon is split. Broken input must
 * raise a LoadError that names the file and the line or key.
 */
#include "render/MeshFiles.h"

#include "data/AssetStore.h"
#include "data/LoadError.h"
#include "engine/render/RenderTestFixture.h"
#include "support/TempAssets.h"

namespace eng {
namespace {

class MeshFilesTest : public testing::RenderTest {};

TEST_F(MeshFilesTest, ObjReadsPolygonsNegativeIndicesAndSplitCorners) {
    // A unit square as one quad with relative (negative) indices, then a triangle sharing a corner position but
    // with another texture coordinate, which must become a vertex of its own.
    const char* text = R"(# square
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
f -4/-4/1 -3/-3/1 -2/-2/1 -1/-1/1
g second
f 1/3/1 2/2/1 3/3/1
)";
    // Negative indices count back from the latest entry, so with four read, -4 to -1 mean 1 to 4.
    // The quad gives two triangles and the last face one. That face repeats the quad's corners
    // 2/2/1 and 3/3/1, which are shared; only 1/3/1 is a new combination.
    auto mesh = MeshFiles::ParseObj(text, "square.obj");
    EXPECT_EQ(mesh->TriangleCount(), 3);
    EXPECT_EQ(mesh->VertexCount(), 5) << "four corners of the quad plus corner 1 with uv 3";
    ASSERT_EQ(mesh->UVs().size(), 5u);
    ASSERT_EQ(mesh->Normals().size(), 5u);
    // x is mirrored into the left-handed world and the winding turned, so faces still wind clockwise seen from
    // the side the file's normal points to.
    EXPECT_FLOAT_EQ(mesh->Vertices()[1].x, -1.0f);
    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        // In this winding the cross product points out of the front of the face, so a positive dot
        // product means that front and normal agree.
        Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_GT(Vector3::Dot(face, mesh->Normals()[t[i]]), 0.0f);
    }
}

TEST_F(MeshFilesTest, ObjFacesWoundCounterClockwiseFromOutsideFrontOutward) {
    // A square pyramid, apex up, as OBJ winds it: counter-clockwise seen from outside.
    const char* text = R"(v -0.5 0 -0.5
v 0.5 0 -0.5
v 0.5 0 0.5
v -0.5 0 0.5
v 0 1 0
f 1 2 3 4
f 1 5 2
f 2 5 3
f 3 5 4
f 4 5 1
)";
    auto mesh = MeshFiles::ParseObj(text, "pyramid.obj");
    // Two triangles for the square base and one for each of the four sides.
    ASSERT_EQ(mesh->TriangleCount(), 6);
    // The point lies on the axis x = 0, so it is still inside after x has been mirrored.
    const Vector3 inside(0, 0.25f, 0);
    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        // From a point inside a convex body, the way to a face's centre leads outward. For the
        // base, the centre at y = 0 minus 0.25 points down, and so must its front.
        EXPECT_GT(Vector3::Dot(face, (a + b + c) / 3.0f - inside), 0.0f) << "triangle " << i / 3;
    }
}

TEST_F(MeshFilesTest, ObjWithoutNormalsGetsComputedOnes) {
    auto mesh = MeshFiles::ParseObj("v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n", "tri.obj");
    ASSERT_EQ(mesh->Normals().size(), 3u);
    // The triangle lies in the plane y = 0, so its normal is +y or -y; either sign is accepted
    // here.
    EXPECT_NEAR(std::fabs(mesh->Normals()[0].y), 1.0f, 1e-6f);
}

// A text that must be refused, with the message it must give: the OBJ test looks for a part of the
// message, the primitive test compares all of it.
struct Broken {
    const char* text;
    const char* expected;
};

TEST_F(MeshFilesTest, BrokenObjNamesFileAndLine) {
    // OBJ counts from 1, so index 0 is as wrong as index 4 with three vertices. Line numbers count
    // from 1 too, and a text without faces is an error of the whole file, so its message has no
    // line.
    const Broken cases[] = {
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "broken.obj: line 4: vertex index 4"},
        {"v 0 0 0\nv 1 zero 0\n", "broken.obj: line 2: 'zero' is not a number"},
        {"v 0 0\n", "broken.obj: line 1: a vertex needs three coordinates"},
        {"v 0 0 0\nv 1 0 0\nf 1 2\n", "broken.obj: line 3: a face needs at least three corners"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/5 2 3\n", "broken.obj: line 4: texture coordinate index 5"},
        {"v 0 0 0\nf 0 1 1\n", "broken.obj: line 2: vertex index 0"},
        {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1/1/1 2 3\n",
         "broken.obj: line 4: face corner '1/1/1/1' has more than vertex/uv/normal indices"},
        {"v 0 0 0\n", "broken.obj: no faces"},
    };
    for (const auto& c : cases) {
        try {
            MeshFiles::ParseObj(c.text, "broken.obj");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(MeshFilesTest, BrokenPrimitiveFilesNameFileAndKey) {
    // 18446744073709551615 is 2^64 - 1 and would become -1 or another small number if narrowed
    // before the range check. 4096 segments and rings pass their own limits, but together make
    // 4097 * 4097 = 16785409 vertices. A radius is known for a sphere and unknown for a cube, so
    // the allowed keys depend on the primitive.
    const Broken cases[] = {
        {R"({"primitive": "sphere", "radius": 1e39})", "ball.mesh.json: radius: expected a finite number"},
        {R"({"primitive": "sphere", "radius": -1})", "ball.mesh.json: radius: expected a positive number"},
        {R"({"primitive": "sphere", "radious": 2})", "ball.mesh.json: radious: unknown key"},
        {R"({"primitive": "cube", "radius": 2})", "ball.mesh.json: radius: unknown key"},
        {R"({"primitive": "plane", "divisionsX": 18446744073709551615})",
         "ball.mesh.json: divisionsX: expected a whole number from 1 to 4096"},
        {R"({"primitive": "sphere", "segments": 4096, "rings": 4096})",
         "ball.mesh.json: segments: segments and rings make 16785409 vertices, more than the 1000000 a primitive may "
         "have"},
    };
    for (const auto& c : cases) {
        try {
            MeshFiles::ParsePrimitive(c.text, "ball.mesh.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LoadError& e) {
            EXPECT_STREQ(e.what(), c.expected);
        }
    }
}

TEST_F(MeshFilesTest, FilesLoadThroughTheAssetStore) {
    testing::TempAssets assets;
    assets.Write("Meshes/ball.mesh.json", R"({"primitive": "sphere", "radius": 0.5, "segments": 12, "rings": 6})");
    assets.Write("Meshes/tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    assets.Write("Meshes/bad.mesh.json", R"({"primitive": "torus"})");
    assets.Write("Meshes/bad.obj", "v 0 0 0\nf 1 1 9\n");
    // A sphere has one more column and row of vertices than it has segments and rings: 12 + 1 by 6
    // + 1 makes 91.
    EXPECT_EQ(AssetStore::Load<Mesh>("Meshes/ball.mesh.json").VertexCount(), 13 * 7);
    EXPECT_EQ(AssetStore::Load<Mesh>("Meshes/tri.obj").TriangleCount(), 1);
    EXPECT_THROW(AssetStore::Load<Mesh>("Meshes/bad.mesh.json"), LoadError);
    try {
        AssetStore::Load<Mesh>("Meshes/bad.obj");
        FAIL();
    } catch (const LoadError& e) {
        // The message must carry the path as it was given to the store, along with the line of the
        // face that uses the undefined vertex 9.
        EXPECT_NE(std::string(e.what()).find("Meshes/bad.obj: line 2"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace eng
