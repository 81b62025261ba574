/*
 * Loads one scene from JSON and checks that the values in it reach the components. The asset files
 * are written first, because the scene refers to them by path and loading resolves those
 * references. The checks then read the components back by object name, and for the skybox the
 * global render settings.
 */
#include "core/Scene.h"
#include "data/SceneLoader.h"
#include "engine/render/RenderTestFixture.h"
#include "mesh/MeshFilter.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "render/RenderSettings.h"
#include "render/Renderer.h"
#include "support/TempAssets.h"

namespace eng {
namespace {

class RenderSceneFileTest : public testing::RenderTest {};

// The registered fields take scene data: asset references, numbers, colours; creation hooks see loaded values.
TEST_F(RenderSceneFileTest, ComponentsTakeTheirFieldsFromSceneFiles) {
    testing::TempAssets assets;
    assets.Write("Meshes/ball.mesh.json", R"({"primitive": "sphere", "segments": 8, "rings": 4})");
    assets.Write("Materials/sky.json", R"({"shader": "skybox", "colors": {"_TopColor": [0, 0, 1]}})");
    assets.Write("Materials/ball.json", R"({"shader": "surface", "color": [1, 0, 0]})");
    assets.Write("Scenes/s.json", R"({"objects": [
      {"name": "Env", "components": [{"type": "RenderEnvironment",
                                      "fields": {"skybox": {"asset": "Materials/sky.json"}}}]},
      {"name": "Cam", "transform": {"position": [0, 0, -5]},
       "components": [{"type": "Camera", "fields": {"fieldOfView": 45, "backgroundColor": [0, 1, 0, 1]}}]},
      {"name": "Ball", "components": [
        {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/ball.mesh.json"}}},
        {"type": "MeshRenderer", "fields": {"sharedMaterial": {"asset": "Materials/ball.json"}}},
        {"type": "ParticleSystem", "fields": {"playOnAwake": false, "emissionRate": 4}}]}]})");
    Scene scene("s");
    ASSERT_TRUE(SceneLoader::LoadInto(scene, "Scenes/s.json"));

    SceneObject* ball = scene.Find("Ball");
    ASSERT_NE(ball, nullptr);
    // A sphere of 8 segments and 4 rings has 9 columns by 5 rows of vertices, one more than the
    // cells each way, which makes 45.
    EXPECT_EQ(ball->GetComponent<MeshFilter>()->GetMeshIfAny()->VertexCount(), 9 * 5);
    EXPECT_EQ(ball->GetComponent<MeshRenderer>()->GetMaterialIfAny()->Shader(), ShaderKind::Surface);
    // A system plays on creation by default, so this is false only if the loaded playOnAwake was
    // in place before the component started.
    EXPECT_FALSE(ball->GetComponent<ParticleSystem>()->IsPlaying());
    EXPECT_FLOAT_EQ(ball->GetComponent<ParticleSystem>()->emissionRate, 4.0f);
    Camera* camera = scene.Find("Cam")->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);
    // Nothing in this test sets the skybox directly; it gets here through the RenderEnvironment
    // component of the loaded scene.
    ASSERT_NE(RenderSettings::Skybox(), nullptr);
    // The file gives three numbers for this colour, and the missing alpha counts as 1, as in
    // Color::Blue().
    EXPECT_EQ(RenderSettings::Skybox()->GetColor("_TopColor"), Color::Blue());
}

} // namespace
} // namespace eng
