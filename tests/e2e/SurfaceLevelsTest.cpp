/*
 * Plays a deformation level and a paint level through synthetic touches, from the start button to
 * the second level. Load builds the scene from JSON, StartAndDriveUntilTheNextButtonShows holds
 * the joystick to the right and records the progress, and SwapToTheNextLevel lets go and moves on,
 * so they have to run in that order. The finger's id is shared between the last two through a
 * member. Each test then looks inside the finished level, at mesh vertices or at painted texels,
 * before the swap replaces it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneObject.h"
#include "core/Time.h"
#include "input/SyntheticInput.h"
#include "input_ui/Joystick.h"
#include "managers/Level.h"
#include "render/Texture2D.h"
#include "support/GameFixture.h"
#include "support/LevelCycleScene.h"
#include "surface/DeformableMesh.h"
#include "surface/PaintProgressHandler.h"
#include "surface/Painter.h"

using namespace eng;
using eng::testing::LevelCycleScene;

namespace {

// Both kinds of level played from the start button to the next level: the player carries real deformers or a
// real painter, a finger on the joystick drives it round the level's sphere, and the level's own measure takes
// the progress to the next-level button.
class SurfaceLevelsTest : public eng::testing::GameTest {
protected:
    // At 0.02 seconds a frame, 30 frames are 0.6 seconds of game time and the 600-frame limit is
    // 12 seconds.
    static constexpr float FrameTime = 0.02f;
    static void Run(int frames) { Frames(frames, FrameTime); }

    // The level cycle's scene with `playerParts` added to the player and every catalogue level replaced by
    // `level` ("LEVEL" standing for the level's name).
    bool Load(const std::string& playerParts, const std::string& level) {
        for (const char* name : {"Level0", "Level1"}) {
            std::string text = level;
            // The search starts from the beginning each time and still ends, because the names put
            // in hold no capital "LEVEL". The component type "Level" is left alone for the same
            // reason: the search minds case.
            for (size_t at = text.find("LEVEL"); at != std::string::npos; at = text.find("LEVEL"))
                text.replace(at, 5, name);
            scene.assets.Write(std::string("Levels/") + name + ".json", text);
        }
        std::string text = scene.SceneText();
        // The anchor must occur in the scene text character for character. If it does not, find
        // returns npos and replace throws std::out_of_range. The new parts go right after it, into
        // the same component list on the player.
        const std::string anchor = R"({"type": "Kestrum::PlayerAnimations", "fields": {"baseSpeed": 1.5}})";
        text.replace(text.find(anchor), anchor.size(), anchor + ", " + playerParts);
        return scene.LoadText(text);
    }

    // Taps start, holds a finger dragged to full right and runs until the next-level button shows (at most
    // `limit` frames); returns the frames it took, with the finger still down.
    int StartAndDriveUntilTheNextButtonShows(std::vector<float>& progress, int limit) {
        Run(30);
        EXPECT_TRUE(LevelCycleScene::StartButton().ActiveSelf());
        // The handler belongs to the level copy in play now, so this lookup and the subscription
        // have to come before the tap that starts the level, or early progress would be missed.
        Level& level = *LevelCycleScene::Catalogue().CurrentLevel()->GetComponent<Level>();
        // The lambda keeps a reference to the caller's vector, so that vector must outlive every
        // progress event this level can still raise.
        level.progressHandler->OnProgressChanged.Subscribe([&progress](float p) { progress.push_back(p); });
        SyntheticInput::Tap(LevelCycleScene::StartButtonAt);
        Run(3);
        EXPECT_FALSE(LevelCycleScene::StartButton().ActiveSelf());
        const Vector2 down(600, 420);
        finger = SyntheticInput::FingerDown(down);
        // One frame passes between press and drag, so the joystick sees the finger land at its
        // first position before it moves 60 to the right.
        Run(1);
        SyntheticInput::FingerMove(finger, down + Vector2(60, 0));
        int frames = 0;
        // Reaching the limit also ends the loop, without a failure here. The callers therefore
        // assert that the button shows and print the frame count if it does not.
        while (!LevelCycleScene::NextButton().ActiveSelf() && frames < limit) {
            Run(1);
            ++frames;
        }
        return frames;
    }

    // Lets go, taps the next-level button and waits for the swap: the second level copy, faded in, waiting for
    // the start button.
    void SwapToTheNextLevel() {
        // The driving finger is lifted, and a frame run, before the tap, so the button gets a
        // touch of its own.
        SyntheticInput::FingerUp(finger);
        Run(1);
        SyntheticInput::Tap(LevelCycleScene::NextButtonAt);
        // The size is tested first, so copy 0 is not read while there are none. Both the new name
        // and a zero fade are awaited, for at most 200 frames or 4 seconds.
        for (int frames = 0; frames < 200 && !(LevelCycleScene::LevelCopies().size() == 1 &&
                                               LevelCycleScene::LevelCopies()[0]->Name() == "Level1" &&
                                               LevelCycleScene::FadeAlpha() == 0.0f);
             ++frames)
            Run(1);
        // The loop may have ended on its limit, so each condition is checked again to show which
        // one failed. This one is an ASSERT because the next line reads element 0; it leaves only
        // this helper, and the calling test goes on.
        ASSERT_EQ(LevelCycleScene::LevelCopies().size(), 1u);
        EXPECT_EQ(LevelCycleScene::LevelCopies()[0]->Name(), "Level1");
        EXPECT_EQ(LevelCycleScene::FadeAlpha(), 0.0f);
        EXPECT_TRUE(LevelCycleScene::StartButton().ActiveSelf());
        EXPECT_FALSE(LevelCycleScene::NextButton().ActiveSelf());
        // One record exists for each level reached so far, and the second must carry index 1.
        ASSERT_EQ(scene.Analytics().size(), 2u);
        EXPECT_EQ(scene.Analytics()[1].level, 1);
    }

    LevelCycleScene scene{{2}};
    // Holds the id of the finger now down, for SwapToTheNextLevel to release; -1 until the first
    // press.
    int finger = -1;
};

TEST_F(SurfaceLevelsTest, ADeformationLevelIsWonByDrivingTheDeformerRoundTheSphere) {
    // The sphere's centre is at height 3, the player starts at 4.05, just above it, and the
    // reference point lies 2 units from the centre along z. Vertices that reach that point have
    // clearly left their places.
    ASSERT_TRUE(Load(R"({"type": "SurfaceDeformation::Deformer", "fields": {"radius": 1}},
                        {"type": "Kestrum::PlayerSurfaceDeformer", "fields": {"deformers": [{"object": "Player"}]}})",
                     R"({"objects": [{"name": "LEVEL", "components": [
              {"type": "Level", "fields": {"progressHandler": {"object": "LEVEL"},
                 "deformableMesh": {"object": "LEVEL/Sphere"}, "referencePoints": [{"object": "LEVEL/Point"}],
                 "playerStartPoint": {"object": "LEVEL/Start"}}},
              {"type": "SurfaceDeformation::DeformerProgressHandler",
               "fields": {"deformableMesh": {"object": "LEVEL/Sphere"}}}],
            "children": [
              {"name": "Sphere", "layer": 8, "transform": {"position": [0, 3, 0]}, "components": [
                 {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/ball.mesh.json"}}},
                 {"type": "MeshRenderer"}, {"type": "MeshCollider"},
                 {"type": "SurfaceDeformation::DeformableMesh"}]},
              {"name": "Start", "transform": {"position": [0, 4.05, 0]}},
              {"name": "Point", "transform": {"position": [0, 3, 2]}}]}]})"));
    std::vector<float> progress;
    const int frames = StartAndDriveUntilTheNextButtonShows(progress, 600);
    ASSERT_TRUE(LevelCycleScene::NextButton().ActiveSelf())
        << "after " << frames << " frames, progress " << (progress.empty() ? 0.0f : progress.back());
    EXPECT_GE(progress.back(), 0.99f);
    // Starts at 1 because each value is compared with the one before; equal neighbours are
    // allowed.
    for (size_t i = 1; i < progress.size(); ++i)
        ASSERT_GE(progress[i], progress[i - 1]) << "moved vertices never come back";

    // The moved vertices sit on the reference point, in the mesh the renderer draws.
    Level& level = *LevelCycleScene::Catalogue().CurrentLevel()->GetComponent<Level>();
    const SurfaceDeformation::DeformableMesh& mesh = *level.deformableMesh;
    const Vector3 point = level.referencePoints[0]->Position();
    int moved = 0;
    // Mesh vertices are in the sphere's local space, so each is taken to world space before it is
    // measured against the reference point. Only vertices flagged as deformed have to sit there.
    for (int i = 0; i < mesh.VertCount(); ++i)
        if (mesh.DeformedVerts()[i]) {
            ++moved;
            ASSERT_LT((mesh.GetTransform().TransformPoint(mesh.Mesh()->Vertices()[i]) - point).Magnitude(), 1e-4f);
        }
    // The count guards against the loop above passing with nothing moved, and asks that more than
    // half of the sphere was reached.
    EXPECT_GT(moved, mesh.VertCount() / 2);
    SwapToTheNextLevel();
}

TEST_F(SurfaceLevelsTest, APaintLevelIsWonByPaintingTheMarkedPartWhileTheFingerIsDown) {
    // The comparison picture marks the northern cap (v above 0.75) of the sphere's texture.
    Texture2D mask(64, 64);
    // Rows 48 to 63 of 64 are the top quarter, as 48 / 64 = 0.75; the other rows keep the
    // texture's initial colour.
    for (int y = 48; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            mask.SetPixel(x, y, Color(1, 1, 1, 1));
    // Write makes an empty file and returns its path, which SavePNG then fills. This comes before
    // Load because the level text names the picture.
    ASSERT_TRUE(mask.SavePNG(scene.assets.Write("Pictures/cap.png", "")));
    ASSERT_TRUE(Load(R"({"type": "Painter", "fields": {"MyDecal": {"object": "Player"}, "distanceMultiplier": 1}},
                        {"type": "SphereBrush", "fields": {"radius": 1.0, "blendMode": 1}},
                        {"type": "Kestrum::PlayerPainterHandler", "fields": {"painter": {"object": "Player"}}},
                        {"type": "Kestrum::PlayerPainterSwitch"})",
                     R"({"objects": [{"name": "LEVEL", "components": [
              {"type": "Level", "fields": {"progressHandler": {"object": "LEVEL"},
                 "targetModel": {"object": "LEVEL/Sphere"}, "targetTexture": {"object": "LEVEL/Sphere"},
                 "deformableMesh": {"object": "LEVEL/Sphere"}, "referencePoints": [{"object": "LEVEL/Point"}],
                 "playerStartPoint": {"object": "LEVEL/Start"}}},
              {"type": "Kestrum::PaintProgressHandler", "fields": {"meshRenderer": {"object": "LEVEL/Sphere"},
                 "comparisonTexture": {"asset": "Pictures/cap.png"}}}],
            "children": [
              {"name": "Sphere", "layer": 8, "transform": {"position": [0, 3, 0]}, "components": [
                 {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "Meshes/ball.mesh.json"}}},
                 {"type": "MeshRenderer"}, {"type": "MeshCollider"},
                 {"type": "SurfaceDeformation::DeformableMesh"},
                 {"type": "PaintableModel"}, {"type": "PaintableTexture", "fields": {"width": 64, "height": 64}}]},
              {"name": "Start", "transform": {"position": [0, 4.05, 0]}},
              {"name": "Point", "transform": {"position": [0, 5, 0]}}]}]})"));
    // This reference is used again after the level swap, so the test relies on the player staying
    // the same object from one level to the next.
    Painter& painter = *LevelCycleScene::Find("Player")->GetComponent<Painter>();
    Run(30);
    EXPECT_FALSE(painter.Enabled()) << "not while the start screen shows";
    std::vector<float> progress;
    const int frames = StartAndDriveUntilTheNextButtonShows(progress, 600);
    ASSERT_TRUE(LevelCycleScene::NextButton().ActiveSelf())
        << "after " << frames << " frames, progress " << (progress.empty() ? 0.0f : progress.back());
    EXPECT_GE(progress.back(), 0.99f);
    EXPECT_TRUE(painter.Enabled()) << "painting while the finger is on the joystick";

    // The strokes carry the offset to the reference point above, in the texture the level material shows.
    Level& level = *LevelCycleScene::Catalogue().CurrentLevel()->GetComponent<Level>();
    // The cast is not checked at run time. It holds because the level text above puts a
    // Kestrum::PaintProgressHandler in this field.
    const auto& handler = static_cast<const Kestrum::PaintProgressHandler&>(*level.progressHandler);
    const Texture* shown = handler.CTexture();
    ASSERT_NE(shown, nullptr);
    // Addresses are compared: the handler must measure the very texture the level paints on, not a
    // copy.
    EXPECT_EQ(shown, &level.targetTexture->Target());
    // Row 63 is the last one, inside the marked rows 48 to 63. The reference point is at height 5,
    // straight above the centre at 3, so the offset there should be mainly upwards, and green
    // holds its y part.
    const Color top = shown->GetPixel(10, 63);
    EXPECT_EQ(top.a, 1.0f);
    EXPECT_GT(top.g, 0.5f) << "towards the point above the sphere";

    SyntheticInput::FingerUp(finger);
    Run(2);
    EXPECT_FALSE(painter.Enabled()) << "finger up: painting stops";
    // The new id replaces the released one in the member, because SwapToTheNextLevel lifts
    // whichever finger is stored there.
    finger = SyntheticInput::FingerDown(Vector2(600, 420));
    Run(2);
    EXPECT_TRUE(painter.Enabled());
    SwapToTheNextLevel();
    EXPECT_FALSE(painter.Enabled()) << "the next level waits for the start button";
}

} // namespace
