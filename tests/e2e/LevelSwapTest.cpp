#include <gtest/gtest.h>

#include <cstdlib>

#include "camera/CamController.h"
#include "core/FrameLoop.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "input/SyntheticInput.h"
#include "input_ui/FadeHandler.h"
#include "managers/GameManager.h"
#include "managers/Level.h"
#include "managers/LevelManager.h"
#include "physics/Physics.h"
#include "player/Player.h"
#include "render/Renderer.h"
#include "support/GameFixture.h"
#include "support/TempSettings.h"
#include "surface/Deformer.h"
#include "surface/GoalPreview.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

using namespace eng;

namespace {

// The real game scene and catalogue, headless, with fixed frame times and the touch input a player gives.
class LevelSwapTest : public eng::testing::GameTest {
protected:
    static constexpr float FrameTime = 1.0f / 60.0f;

    void SetUp() override {
        GameTest::SetUp();
        const char* source = std::getenv("VANTO_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        AssetStore::SetRoot(std::filesystem::path(source) / "Assets");
        Screen::SetSize(390, 844);
        SceneManager::SetLoader(
            [](Scene& scene, const std::filesystem::path& file) { return SceneLoader::LoadInto(scene, file); });
        ASSERT_TRUE(SceneManager::LoadSceneFileNow(AssetStore::Root() / "Scenes/Game.json"));
    }
    void TearDown() override {
        ResetEngine();
        AssetStore::Clear();
        Screen::SetSize(1280, 720);
        GameTest::TearDown();
    }

    static void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            FrameLoop::RunFrame(FrameTime);
    }
    static SceneObject& Find(std::string_view path) { return *SceneManager::ActiveScene().Find(path); }
    static Vector2 Centre(std::string_view path) {
        const Vector3 p = Find(path).GetTransform().Position();
        return Vector2(p.x, p.y);
    }
    static Level& CurrentLevel() { return *Managers::LevelManager::Instance()->CurrentLevel()->GetComponent<Level>(); }
    // Taps start and drives with a finger pushed up and to the right for `seconds`, then lets go.
    static void StartAndDrive(float seconds) {
        SyntheticInput::Tap(Centre("Canvas/Start"));
        Run(3);
        const Vector2 down(200, 400);
        const int finger = SyntheticInput::FingerDown(down);
        Run(1);
        SyntheticInput::FingerMove(finger, down + Vector2(40, 30));
        Run(static_cast<int>(seconds / FrameTime));
        SyntheticInput::FingerUp(finger);
        Run(1);
    }

    eng::testing::TempSettings settings;
};

// After a level swap, at the frame the fade-in ends: the camera stands on the overview's pose rather than
// swinging toward it from where the played level left it, and the player stands upright on the new level's start
// point (its up along the surface normal there), not tilted as the last level left it.
TEST_F(LevelSwapTest, WhenTheFadeLiftsTheCameraHasSettledAndThePlayerStandsUprightOnTheStartPoint) {
    Run(40);
    StartAndDrive(3.0f);
    auto* controller = Kestrum::_CameraSystem::CamController::I();
    ASSERT_NE(controller, nullptr);
    const Transform& camera = controller->GetTransform();
    const Vector3 playedFrom = camera.Position();

    Managers::GameManager::Instance()->SkipLevelButtonClicked();
    const FadeHandler& fade = *FadeHandler::I();
    int frames = 0;
    while (fade.Alpha() < 1.0f && frames++ < 200)
        Run(1);
    while (fade.Alpha() > 0.0f && frames++ < 400)
        Run(1);
    ASSERT_EQ(fade.Alpha(), 0.0f);
    ASSERT_EQ(Managers::LevelManager::Instance()->CurrentLevelIndex(), 1);

    auto* method = controller->ActiveMethod();
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->tag, "OutGame");
    EXPECT_GT(Vector3::Distance(playedFrom, method->GetDesiredPosition()), 1.0f) << "the swap had a way to go";
    EXPECT_LT(Vector3::Distance(camera.Position(), method->GetDesiredPosition()), 0.01f);
    EXPECT_LT(Quaternion::Angle(camera.Rotation(), method->GetDesiredRotation()), 0.5f);

    const Transform& start = *CurrentLevel().playerStartPoint;
    const Transform& player = Find("Player").GetTransform();
    EXPECT_LT(Vector3::Distance(player.Position(), start.Position()), 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(start.Position() + start.Up() * 0.2f, -start.Up(), hit, 1.0f, LayerMask::FromLayer(8)));
    EXPECT_LT(Vector3::Angle(player.Up(), hit.normal), 5.0f)
        << "player up " << player.Up() << ", normal " << hit.normal;
}

// The goal is shown by a second camera: large in the upper part of the start screen, then small in a corner clear
// of the progress bar while the level is played; the main picture never draws the miniature.
TEST_F(LevelSwapTest, TheGoalPreviewIsDrawnLargeBeforePlayAndInACornerWhilePlaying) {
    Run(40);
    const Kestrum::GoalPreview& preview = *Find("Goal Preview").GetComponent<Kestrum::GoalPreview>();
    ASSERT_NE(preview.PreviewMesh(), nullptr);

    auto previewView = [&preview](const RenderFrame& frame) -> const RenderFrame* {
        for (const MeshDraw& draw : frame.meshes)
            EXPECT_NE(draw.mesh, preview.PreviewMesh()) << "the main picture draws the miniature";
        for (const RenderFrame& view : frame.views)
            if (view.meshes.size() == 1 && view.meshes[0].mesh == preview.PreviewMesh()) return &view;
        return nullptr;
    };
    const RenderFrame before = Renderer::CollectFrame();
    const RenderFrame* large = previewView(before);
    ASSERT_NE(large, nullptr);
    EXPECT_FALSE(preview.InCorner());
    EXPECT_GT(large->viewport.y, 844 * 0.5f) << "in the upper part of the screen";
    EXPECT_GT(large->viewport.width, 390 * 0.5f);
    const SceneObject& caption = Find("Canvas/Goal");
    EXPECT_TRUE(caption.ActiveSelf());
    EXPECT_EQ(caption.GetComponent<Text>()->text, "MAKE THIS SHAPE") << "the first level is deformed";

    StartAndDrive(0.5f);
    EXPECT_TRUE(preview.InCorner());
    EXPECT_FALSE(caption.ActiveSelf());
    // On the phone the scene is laid out for and on a shorter one, where the HUD (sized in points) takes more of
    // the screen.
    for (const Vector2Int size : {Vector2Int(390, 844), Vector2Int(375, 667)}) {
        SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
        Screen::SetSize(size.x, size.y);
        Run(2);
        const RenderFrame playing = Renderer::CollectFrame();
        const RenderFrame* corner = previewView(playing);
        ASSERT_NE(corner, nullptr);
        const Rect& r = corner->viewport;
        EXPECT_LT(r.width * r.height, large->viewport.width * large->viewport.height / 2);
        EXPECT_GT(r.x, size.x * 0.5f) << "on the right";
        EXPECT_GT(r.y, size.y * 0.5f) << "in the upper part";
        EXPECT_LE(r.x + r.width, size.x);
        const Rect bar = Find("Canvas/Progress").GetComponent<RectTransform>()->ScreenRect();
        EXPECT_FALSE(r.Overlaps(bar)) << r << " and the bar at " << bar;
    }
}

// The miniature of a deformation level is the level's own mesh as the deformers leave it once they have been
// everywhere.
TEST_F(LevelSwapTest, TheMiniatureOfADeformationLevelIsItsMeshWithEveryVertexMoved) {
    Run(40);
    const Kestrum::GoalPreview& preview = *Find("Goal Preview").GetComponent<Kestrum::GoalPreview>();
    ASSERT_NE(preview.PreviewMesh(), nullptr);
    Level& level = CurrentLevel();
    ASSERT_EQ(level.GetSceneObject().Name(), "Star");
    SurfaceDeformation::DeformableMesh& mesh = *level.deformableMesh;
    // The targets the player's deformer took from the level, however the level holds them.
    const auto& deformer = *Find("Player/Deformer").GetComponent<SurfaceDeformation::Deformer>();
    ASSERT_EQ(deformer.meshToDeform.Get(), &mesh);
    ASSERT_FALSE(deformer.ReferencePositions().empty());
    mesh.DeformThePlane(mesh.GetTransform().Position(), deformer.ReferencePositions(), 1e4f);
    ASSERT_EQ(mesh.DeformedCount(), mesh.VertCount());
    EXPECT_EQ(preview.PreviewMesh()->Vertices(), mesh.Verts());
}

} // namespace
