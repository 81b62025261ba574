/*
 * Loads the files under the Assets folder through the asset store and checks the winding of one
 * sample mesh. The fixture points the store at the real folder for the length of a test and puts
 * the former root back afterwards. Loading counts as passed when nothing is thrown, and each
 * failure names the file's path.
 */
#include <cstdlib>
#include <filesystem>

#include "data/AssetStore.h"
#include "engine/render/RenderTestFixture.h"
#include "mesh/Mesh.h"
#include "render/Material.h"
#include "render/Texture2D.h"

namespace eng {
namespace {

// The game's own render assets: every material, mesh and picture under Assets/ loads, and the sample OBJ comes
// out with outward faces.
class RenderAssetsTest : public testing::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        const char* source = std::getenv("VANTO_SOURCE_DIR");
        // An unset or empty variable falls back to the current directory, so the tests then have
        // to run from the source folder.
        _root = std::filesystem::path(source && *source ? source : ".") / "Assets";
        _previous = AssetStore::Root();
        // Cleared before the root changes, so an asset cached under the former root cannot answer
        // for the same relative path under this one.
        AssetStore::Clear();
        AssetStore::SetRoot(_root);
    }
    void TearDown() override {
        AssetStore::Clear();
        AssetStore::SetRoot(_previous);
        RenderTest::TearDown();
    }
    // Gives paths relative to the root, as the store's Load takes them. Subfolders are not
    // entered, and a missing folder makes the iterator throw.
    std::vector<std::string> FilesIn(const char* folder) const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(_root / folder))
            if (entry.is_regular_file()) out.push_back(std::string(folder) + "/" + entry.path().filename().string());
        return out;
    }
    std::filesystem::path _root;
    std::filesystem::path _previous;
};

TEST_F(RenderAssetsTest, EveryRenderAssetLoads) {
    for (const auto& path : FilesIn("Materials"))
        EXPECT_NO_THROW(AssetStore::Load<Material>(path)) << path;
    for (const auto& path : FilesIn("Meshes"))
        EXPECT_NO_THROW(AssetStore::Load<Mesh>(path)) << path;
    for (const auto& path : FilesIn("Textures"))
        EXPECT_NO_THROW(AssetStore::Load<Texture2D>(path)) << path;
    EXPECT_EQ(AssetStore::Load<Material>("Materials/demo_surface.json").Shader(), ShaderKind::Surface);
}

TEST_F(RenderAssetsTest, SampleObjFacesOutward) {
    const Mesh& pyramid = AssetStore::Load<Mesh>("Meshes/pyramid.obj");
    const Vector3 inside(0, 0.25f, 0);
    const auto& v = pyramid.Vertices();
    const auto& t = pyramid.Triangles();
    ASSERT_EQ(pyramid.TriangleCount(), 6);
    for (size_t i = 0; i < t.size(); i += 3) {
        // The cross product of two edges is the face normal by winding order. A positive dot
        // product with the way from an inner point to a corner means that it points outward.
        const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_GT(Vector3::Dot(face, v[t[i]] - inside), 0.0f) << "triangle " << i / 3;
    }
}

} // namespace
} // namespace eng
