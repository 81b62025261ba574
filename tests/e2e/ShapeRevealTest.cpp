#include <gtest/gtest.h>

#include "AutoplayBot.h"
#include "core/FrameLoop.h"
#include "core/SceneManager.h"
#include "core/Screen.h"
#include "data/AssetStore.h"
#include "managers/Level.h"
#include "managers/LevelManager.h"
#include "render/RenderTexture.h"
#include "support/GameFixture.h"
#include "support/TempSettings.h"
#include "surface/DeformableMesh.h"
#include "surface/PaintProgressHandler.h"
#include "surface/ShapeReveal.h"

using namespace eng;

namespace {

// The first two levels of the shipped catalogue (a deformation level, then a paint level) played by the bot: once
// the next-level button is up, what the bot left undone fills in, and only then does the bot tap on.
class ShapeRevealTest : public eng::testing::ShippedGameTest {
protected:
    static constexpr float FrameTime = 1.0f / 30.0f;

    static ::Level* Played() {
        SceneObject* copy = Managers::LevelManager::Instance()->CurrentLevel();
        return copy ? copy->GetComponent<::Level>() : nullptr;
    }
    // The share of the level's job done: moved vertices, or painted marked texels.
    static float Done(::Level& level) {
        if (auto* deformable = level.deformableMesh.Get(); deformable && level.IsDeformationLevel())
            return static_cast<float>(deformable->DeformedCount()) / static_cast<float>(deformable->VertCount());
        auto* paint = dynamic_cast<Kestrum::PaintProgressHandler*>(level.progressHandler.Get());
        return paint ? paint->CheckProgress() : 0.0f;
    }

    eng::testing::TempSettings settings;
};

TEST_F(ShapeRevealTest, AFinishedLevelFillsInItsWholeShapeBeforeTheBotTapsOn) {
    auto* reveal = SceneManager::FindFirstObjectOfType<Kestrum::ShapeReveal>();
    ASSERT_NE(reveal, nullptr);
    app::AutoplayBot bot;
    for (int frame = 0; frame < 10 && !Played(); ++frame)
        FrameLoop::RunFrame(FrameTime);
    for (int level = 0; level < 2; ++level) {
        ::Level* played = Played();
        ASSERT_NE(played, nullptr);
        SCOPED_TRACE(played->GetSceneObject().Name());
        int frame = 0;
        for (; frame < 3000 && !app::AutoplayBot::NextButton(); ++frame) {
            EXPECT_FALSE(reveal->Running());
            bot.BeforeFrame(FrameTime);
            FrameLoop::RunFrame(FrameTime);
        }
        ASSERT_NE(app::AutoplayBot::NextButton(), nullptr) << "the bot did not finish the level";
        const float atButton = Done(*played);
        EXPECT_LT(atButton, 0.98f) << "nothing was left to fill in";
        // The wave runs, the bot waits for it, then the swap brings the next level.
        bool tappedDuringReveal = false;
        for (frame = 0; frame < 600 && Played() == played; ++frame) {
            bot.BeforeFrame(FrameTime);
            FrameLoop::RunFrame(FrameTime);
            if (reveal->Running() && Managers::LevelManager::Instance()->CurrentLevel() != &played->GetSceneObject())
                tappedDuringReveal = true;
            if (reveal->Finished() && Played() == played) {
                EXPECT_GE(Done(*played), 0.995f) << "at the button it was " << atButton;
                break;
            }
        }
        EXPECT_TRUE(reveal->Finished());
        EXPECT_FALSE(tappedDuringReveal);
        for (frame = 0; frame < 600 && Played() == played; ++frame) {
            bot.BeforeFrame(FrameTime);
            FrameLoop::RunFrame(FrameTime);
        }
        ASSERT_NE(Played(), played) << "the bot never tapped on";
        // The new level is in once the old one's button has gone with the swap.
        for (frame = 0; frame < 600 && app::AutoplayBot::NextButton(); ++frame) {
            bot.BeforeFrame(FrameTime);
            FrameLoop::RunFrame(FrameTime);
        }
    }
}

} // namespace
