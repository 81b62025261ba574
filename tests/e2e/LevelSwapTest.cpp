#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "camera/CamController.h"
#include "core/FrameLoop.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "data/AssetStore.h"
#include "data/SceneLoader.h"
#include "input/SyntheticInput.h"
#include "input_ui/FadeHandler.h"
#include "input_ui/UIManager.h"
#include "managers/GameManager.h"
#include "managers/Level.h"
#include "managers/LevelManager.h"
#include "physics/Physics.h"
#include "player/Player.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/Renderer.h"
#include "support/GameFixture.h"
#include "support/TempSettings.h"
#include "surface/Deformer.h"
#include "surface/GoalPreview.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

using namespace eng;

namespace {

// The real game scene and catalogue, headless, with fixed frame times and the touch input a player gives.
class LevelSwapTest : public eng::testing::ShippedGameTest {
protected:
    static constexpr float FrameTime = 1.0f / 60.0f;

    static void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            FrameLoop::RunFrame(FrameTime);
    }
    static SceneObject& Find(std::string_view path) { return *SceneManager::ActiveScene().Find(path); }
    static Vector2 Centre(std::string_view path) {
        const Vector3 p = Find(path).GetTransform().Position();
        return Vector2(p.x, p.y);
    }
    static Rect RectOf(std::string_view path) { return Find(path).GetComponent<RectTransform>()->ScreenRect(); }
    static const Kestrum::GoalPreview& Preview() { return *Find("Goal Preview").GetComponent<Kestrum::GoalPreview>(); }
    // The view that draws the miniature in a collected frame, or null when none does.
    static const RenderFrame* PreviewView(const RenderFrame& frame) {
        for (const MeshDraw& draw : frame.meshes)
            EXPECT_NE(draw.mesh, Preview().PreviewMesh()) << "the main picture draws the miniature";
        for (const RenderFrame& view : frame.views)
            if (view.meshes.size() == 1 && view.meshes[0].mesh == Preview().PreviewMesh()) return &view;
        return nullptr;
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
    const Kestrum::GoalPreview& preview = Preview();
    ASSERT_NE(preview.PreviewMesh(), nullptr);

    const RenderFrame before = Renderer::CollectFrame();
    const RenderFrame* large = PreviewView(before);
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
    // On the phone the scene is laid out for, on a shorter one, where the HUD (sized in points) takes more of the
    // screen, on a landscape one, and on a narrow one, where the corner must move down below the level label.
    for (const Vector2Int size :
         {Vector2Int(390, 844), Vector2Int(375, 667), Vector2Int(1280, 720), Vector2Int(320, 568)}) {
        SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
        Screen::SetSize(size.x, size.y);
        Run(2);
        const RenderFrame playing = Renderer::CollectFrame();
        const RenderFrame* corner = PreviewView(playing);
        ASSERT_NE(corner, nullptr);
        const Rect& r = corner->viewport;
        EXPECT_LT(r.width * r.height, large->viewport.width * large->viewport.height / 2);
        EXPECT_GT(r.x, size.x * 0.5f) << "on the right";
        EXPECT_GT(r.y, size.y * 0.5f) << "in the upper part";
        EXPECT_LE(r.x + r.width, size.x);
        for (const char* widget : {"Canvas/Progress", "Canvas/Level", "Canvas/Coins/Coin", "Canvas/Coins/Count"})
            EXPECT_FALSE(r.Overlaps(RectOf(widget))) << r << " and " << widget << " at " << RectOf(widget);
    }
}

// Nothing the HUD shows overlaps anything else it shows, on the start screen, while the hint shows and at the
// reward, on a tall phone, a short one and a landscape screen; on the start screen the character on the model
// stays in sight between the large miniature and the PLAY button.
TEST_F(LevelSwapTest, TheHudLaysOutWithoutOverlapsOnEveryScreenShape) {
    const Vector2Int sizes[] = {Vector2Int(390, 844), Vector2Int(375, 667), Vector2Int(1280, 720)};
    // The widgets that draw something of their own, each checked while it is shown.
    const char* const widgets[] = {"Canvas/Gear",        "Canvas/Level",       "Canvas/Coins/Coin",
                                   "Canvas/Coins/Count", "Canvas/Goal",        "Canvas/Start",
                                   "Canvas/Next",        "Canvas/Progress",    "Canvas/Progress/Percent",
                                   "Canvas/Hint/Label",  "Canvas/Reward/Title"};
    auto expectApart = [&widgets](const char* state, int minimumShown) {
        std::vector<std::pair<std::string, Rect>> shown;
        for (const char* path : widgets)
            if (Find(path).ActiveInHierarchy()) shown.emplace_back(path, RectOf(path));
        const RenderFrame frame = Renderer::CollectFrame();
        const RenderFrame* view = PreviewView(frame);
        ASSERT_NE(view, nullptr) << state;
        shown.emplace_back("the miniature", view->viewport);
        EXPECT_GE(static_cast<int>(shown.size()), minimumShown) << state;
        for (size_t i = 0; i < shown.size(); ++i) {
            const Rect& r = shown[i].second;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= Screen::Width() && r.y + r.height <= Screen::Height())
                << state << ": " << shown[i].first << " at " << r << " leaves the screen";
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(r.Overlaps(shown[j].second)) << state << ": " << shown[i].first << " at " << r << " and "
                                                          << shown[j].first << " at " << shown[j].second;
        }
    };

    Run(120);
    for (const Vector2Int size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
        Screen::SetSize(size.x, size.y);
        Run(2);
        expectApart("start screen", 7);
        // The character's feet and the top of its head, as the main camera shows them.
        const Camera& camera = *Camera::Main();
        const Transform& player = Find("Player").GetTransform();
        const float feet = camera.WorldToScreenPoint(player.Position()).y;
        const float head = camera.WorldToScreenPoint(player.Position() + player.Up() * 0.7f).y;
        EXPECT_LT(head, Preview().ScreenRect().y) << "the miniature covers the character";
        EXPECT_GT(feet, RectOf("Canvas/Start").y + RectOf("Canvas/Start").height) << "PLAY covers the character";
        EXPECT_GT(Preview().ScreenRect().height, size.y * 0.12f) << "the miniature is large enough to read";
    }

    SyntheticInput::Tap(Centre("Canvas/Start"));
    Run(3);
    ASSERT_TRUE(Find("Canvas/Hint").ActiveSelf()) << "the first level shows the hint until the first drag";
    for (const Vector2Int size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
        Screen::SetSize(size.x, size.y);
        Run(2);
        expectApart("playing with the hint", 8);
    }

    Kestrum::UIManager* ui = Kestrum::UIManager::Instance();
    ui->nextLevelButton->Enable(true);
    ui->nextLevelButton->button->Click();
    Run(30);
    ASSERT_TRUE(Find("Canvas/Reward/Title").ActiveSelf());
    for (const Vector2Int size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
        Screen::SetSize(size.x, size.y);
        Run(2);
        expectApart("reward", 8);
    }
}

// Every level of the catalogue, on each screen shape, shows its start screen with the character on the model
// between the large miniature and the PLAY button, whatever the size of its model.
TEST_F(LevelSwapTest, EveryLevelsStartScreenShowsTheCharacterBetweenTheMiniatureAndPlay) {
    Run(120);
    const int levels = Managers::LevelManager::Instance()->TotalLevelCount();
    ASSERT_GT(levels, 1);
    const FadeHandler& fade = *FadeHandler::I();
    for (int index = 0; index < levels; ++index) {
        SCOPED_TRACE(::testing::Message() << "level " << index << " " << CurrentLevel().GetSceneObject().Name());
        for (const Vector2Int size : {Vector2Int(390, 844), Vector2Int(375, 667), Vector2Int(1280, 720)}) {
            SCOPED_TRACE(::testing::Message() << size.x << " x " << size.y);
            Screen::SetSize(size.x, size.y);
            Run(2);
            const Camera& camera = *Camera::Main();
            const Transform& player = Find("Player").GetTransform();
            const float feet = camera.WorldToScreenPoint(player.Position()).y;
            const float head = camera.WorldToScreenPoint(player.Position() + player.Up() * 0.7f).y;
            const Rect start = RectOf("Canvas/Start");
            EXPECT_LT(head, Preview().ScreenRect().y) << "the miniature covers the character";
            EXPECT_GT(feet, start.y + start.height) << "PLAY covers the character";
            const Bounds model = CurrentLevel().deformableMesh->GetComponent<MeshRenderer>()->WorldBounds();
            const float modelTop =
                camera.WorldToScreenPoint(model.center + camera.GetTransform().Up() * model.extents.y).y;
            EXPECT_LT(modelTop, Preview().ScreenRect().y) << "the miniature covers the model";
            EXPECT_GT(Preview().ScreenRect().height, size.y * 0.1f) << "the miniature is large enough to read";
        }
        Managers::GameManager::Instance()->SkipLevelButtonClicked();
        int frames = 0;
        while (fade.Alpha() < 1.0f && frames++ < 200)
            Run(1);
        while (fade.Alpha() > 0.0f && frames++ < 400)
            Run(1);
        ASSERT_EQ(fade.Alpha(), 0.0f);
    }
}

// The miniature of a deformation level is the level's shape as the deformers leave it once they have been
// everywhere: drawn from the same recipe with fewer vertices, each on a target the deformers would have taken it
// to, and filling the same space as the level's own mesh with every vertex moved.
TEST_F(LevelSwapTest, TheMiniatureOfADeformationLevelIsItsShapeWithEveryVertexMoved) {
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

    const std::vector<Vector3>& miniature = preview.PreviewMesh()->Vertices();
    EXPECT_LT(miniature.size(), mesh.Verts().size() / 2) << "the miniature is drawn from fewer vertices";
    EXPECT_GT(miniature.size(), 1000u) << "enough vertices for the shape to read";
    // The Star level's model stands unturned and unscaled, so the miniature's vertices are in the mesh's space.
    std::vector<Vector3> targets;
    for (const Vector3& t : deformer.ReferencePositions())
        targets.push_back(mesh.GetTransform().InverseTransformPoint(t));
    size_t off = 0;
    for (const Vector3& v : miniature) {
        float nearest = INFINITY;
        for (const Vector3& t : targets)
            nearest = std::min(nearest, (v - t).SqrMagnitude());
        off += nearest > 1e-10f ? 1 : 0;
    }
    EXPECT_EQ(off, 0u) << "miniature vertices that are on no target";
    auto bounds = [](const std::vector<Vector3>& points) {
        Vector3 lo = points.front(), hi = points.front();
        for (const Vector3& p : points) {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        return std::pair(lo, hi);
    };
    const auto [lo, hi] = bounds(miniature);
    const auto [fullLo, fullHi] = bounds(mesh.Verts());
    const float size = (fullHi - fullLo).Magnitude();
    EXPECT_LT((lo - fullLo).Magnitude(), 0.03f * size);
    EXPECT_LT((hi - fullHi).Magnitude(), 0.03f * size);
}

} // namespace
