/*
 * Exercises Animator on controllers built in code: parameter access, state changes, swapping
 * controllers and showing frames on a SpriteRenderer. The fixture's controller supplies three
 * parameters and two states, and an animator takes its starting values and state from it on
 * assignment. Names and their hashes are interchangeable in the calls. Misuse is reported by one
 * warning per name, while an animator without a controller stays silent. The last tests advance
 * engine frames and compare the renderer's sprite with the state's clock.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "animation/AnimationModule.h"
#include "animation/Animator.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "render/SpriteRenderer.h"
#include "render/Texture2D.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class AnimatorTest : public eng::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallAnimationModule();
        controller.AddParameter("IsRunning", AnimatorParameterType::Bool);
        // AddParameter returns the stored parameter, so its default is set in place.
        controller.AddParameter("RunSpeed", AnimatorParameterType::Float).defaultFloat = 1.5f;
        controller.AddParameter("Lives", AnimatorParameterType::Int).defaultInt = 3;
        controller.AddState("CharacterIdle");
        controller.AddState("CharacterRun");
        // The second state is the default, which tells it apart from "the first one added".
        controller.SetDefaultState("CharacterRun");
    }

    // The animator refers to the fixture's controller, so states a test adds to it afterwards
    // belong to the same controller. Without one, the animator is left as a bare component.
    Animator& MakeAnimator(bool withController = true) {
        auto& animator = SceneObject::Create("Body").AddComponent<Animator>();
        if (withController) animator.controller = controller;
        return animator;
    }

    AnimatorController controller;
};

TEST_F(AnimatorTest, NameToHashIsStableAndSeparatesNames) {
    // The static_assert also requires the hash to be usable at compile time.
    static_assert(Animator::StringToHash("IsRunning") == Animator::StringToHash("IsRunning"));
    EXPECT_NE(Animator::StringToHash("IsRunning"), Animator::StringToHash("isRunning"));
    EXPECT_NE(Animator::StringToHash("verSpeed"), Animator::StringToHash("horSpeed"));
    // FNV-1a of the bytes, so the identifiers are the same in every run and build.
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
    // For one byte the start value is xored with 0x61 and multiplied by the FNV prime modulo 2^32.
    // The top bit is set, so the int is negative; a hash below zero is an ordinary one.
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
}

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndTakeValuesByHashOrName) {
    Animator& animator = MakeAnimator();
    EXPECT_FALSE(animator.GetBool("IsRunning"));
    EXPECT_EQ(animator.GetFloat("RunSpeed"), 1.5f);
    EXPECT_EQ(animator.GetInteger("Lives"), 3);

    // Values are written by hash and read by name, and the other way round, to show that both
    // reach the same slot.
    const int isRunning = Animator::StringToHash("IsRunning");
    animator.SetBool(isRunning, true);
    animator.SetFloat("RunSpeed", 0.25f);
    animator.SetInteger(Animator::StringToHash("Lives"), 1);
    EXPECT_TRUE(animator.GetBool(isRunning));
    EXPECT_EQ(animator.GetFloat(Animator::StringToHash("RunSpeed")), 0.25f);
    EXPECT_EQ(animator.GetInteger("Lives"), 1);
}

TEST_F(AnimatorTest, ParameterListFindsANameOnlyWhenItMatchesExactly) {
    Animator& animator = MakeAnimator();
    // Compares whole names, so a different case or a trailing space is no match.
    auto has = [&](std::string_view name) {
        for (const auto& p : animator.Parameters())
            if (p.name == name) return true;
        return false;
    };
    EXPECT_TRUE(has("RunSpeed"));
    EXPECT_FALSE(has("runspeed"));
    EXPECT_FALSE(has("RunSpeed "));
    EXPECT_EQ(animator.ParameterCount(), 3);
    EXPECT_EQ(animator.Parameters()[0].nameHash, Animator::StringToHash("IsRunning"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterWarnsOncePerNameAndChangesNothing) {
    Animator& animator = MakeAnimator();
    LogCapture log;
    animator.SetBool("Jumping", true);
    animator.SetBool("Jumping", false);
    // IsRunning exists but is a bool, so the float is refused rather than converted.
    animator.SetFloat("IsRunning", 2.0f);
    animator.SetFloat("IsRunning", 3.0f);
    // Four bad calls over two names make two warnings.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Jumping"), 1);
    EXPECT_FALSE(animator.GetBool("IsRunning"));
    // An unknown parameter reads as false; the refused call did not create it.
    EXPECT_FALSE(animator.GetBool("Jumping"));
}

TEST_F(AnimatorTest, PlaysStatesByNameOrHashAndStartsInTheDefault) {
    Animator& animator = MakeAnimator();
    EXPECT_EQ(animator.CurrentStateName(), "CharacterRun");
    animator.Play("CharacterIdle");
    EXPECT_EQ(animator.CurrentStateHash(), Animator::StringToHash("CharacterIdle"));
    animator.Play(Animator::StringToHash("CharacterRun"));
    EXPECT_EQ(animator.CurrentStateName(), "CharacterRun");

    LogCapture log;
    // An unknown state leaves the current one playing, and asking again adds no second warning.
    animator.Play("CharacterSwim");
    animator.Play("CharacterSwim");
    EXPECT_EQ(log.Count(LogLevel::Warning, "CharacterSwim"), 1);
    EXPECT_EQ(animator.CurrentStateName(), "CharacterRun");
}

TEST_F(AnimatorTest, WithoutAControllerEverythingIsANoOp) {
    Animator& animator = MakeAnimator(false);
    LogCapture log;
    EXPECT_FALSE(animator.HasController());
    animator.SetBool("IsRunning", true);
    animator.SetFloat(Animator::StringToHash("RunSpeed"), 2.0f);
    animator.Play("CharacterIdle");
    animator.Play(Animator::StringToHash("CharacterIdle"));
    // Updates must cope with the missing controller as well, not just the direct calls.
    Frames(2);
    EXPECT_FALSE(animator.GetBool("IsRunning"));
    EXPECT_TRUE(animator.Parameters().empty());
    // Hash 0 stands for having no current state.
    EXPECT_EQ(animator.CurrentStateHash(), 0);
    // No record of any level is allowed, unlike the warnings for unknown names when a controller
    // is set.
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(AnimatorTest, AnotherControllerStartsAfreshAndADestroyedOneCountsAsNone) {
    Animator& animator = MakeAnimator();
    animator.SetInteger("Lives", 0);
    animator.Play("CharacterIdle");
    {
        // Lives only in this block, so the animator is left referring to a destroyed controller
        // afterwards.
        AnimatorController other;
        other.AddParameter("Lives", AnimatorParameterType::Int).defaultInt = 9;
        animator.controller = other;
        EXPECT_EQ(animator.GetInteger("Lives"), 9);
        // This controller has no states, and CharacterIdle from the previous one is not carried
        // over.
        EXPECT_EQ(animator.CurrentStateHash(), 0);
    }
    EXPECT_FALSE(animator.HasController());
    animator.SetInteger("Lives", 5);
    // The 5 was dropped: with no controller an integer reads as 0.
    EXPECT_EQ(animator.GetInteger("Lives"), 0);
    animator.controller = controller;
    // Back at the first controller, Lives is its default 3 and not the 0 set earlier, so values do
    // not survive a swap.
    EXPECT_EQ(animator.GetInteger("Lives"), 3);
}

TEST_F(AnimatorTest, StateFramesShowOnTheSpriteRendererAtTheirFrameRate) {
    Texture2D picture(4, 4);
    // These own the sprites; the states hold only references, so the vector must outlast the
    // frames that are checked.
    std::vector<std::unique_ptr<Sprite>> sprites;
    std::vector<Ref<Sprite>> frames;
    for (int i = 0; i < 3; ++i) {
        sprites.push_back(Sprite::Create(Ref<Texture2D>(picture)));
        frames.emplace_back(*sprites.back());
    }
    AnimatorState& walk = controller.AddState("Walk");
    walk.frames = frames;
    walk.fps = 8.0f;
    AnimatorState& once = controller.AddState("Once");
    once.frames = frames;
    once.fps = 8.0f;
    once.loop = false;

    SceneObject& body = SceneObject::Create("Body");
    auto& renderer = body.AddComponent<SpriteRenderer>();
    auto& animator = body.AddComponent<Animator>();
    animator.controller = controller;
    animator.Play("Walk");
    // Play shows the first sprite at once, before a frame has run.
    EXPECT_TRUE(renderer.sprite.Is(sprites[0].get()));

    // Frames of 1/32 s add up exactly, so frame k of the state shows from k/8 s on, looping over the three.
    const float frameTime = 1.0f / 32.0f;
    std::vector<int> shown;
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1, frameTime);
        // The expected sprite follows the animator's own clock: at 0.5 s, 0.5 * 8 = 4 and 4 % 3 =
        // 1.
        int expected = static_cast<int>(animator.StateTime() * 8.0f) % 3;
        EXPECT_TRUE(renderer.sprite.Is(sprites[static_cast<size_t>(expected)].get())) << "at " << animator.StateTime();
        // Only changes are recorded, since each sprite stays for four engine frames.
        if (shown.empty() || shown.back() != expected) shown.push_back(expected);
    }
    EXPECT_GE(animator.StateTime(), 19 * frameTime);
    // Twenty steps of 1/32 s make 0.625 s, which is five sprite changes at 8 per second: two full
    // rounds.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2}));

    animator.Play("Once");
    Frames(30);
    // A state that does not loop keeps its last sprite once its 3/8 s are over.
    EXPECT_TRUE(renderer.sprite.Is(sprites[2].get()));
}

TEST_F(AnimatorTest, AHugeSpeedStillShowsOneOfTheStatesFrames) {
    Texture2D picture(4, 4);
    std::vector<std::unique_ptr<Sprite>> sprites;
    AnimatorState& walk = controller.AddState("Walk");
    for (int i = 0; i < 3; ++i) {
        sprites.push_back(Sprite::Create(Ref<Texture2D>(picture)));
        walk.frames.emplace_back(*sprites.back());
    }
    walk.fps = 12.0f;
    SceneObject& body = SceneObject::Create("Body");
    auto& renderer = body.AddComponent<SpriteRenderer>();
    auto& animator = body.AddComponent<Animator>();
    animator.controller = controller;
    // Just below the largest float. A step of 0.5 s adds 1.7e38, so a plain sum overflows on the
    // third step, and multiplying by 12 fps overflows on the first. An index made from such a
    // number would be meaningless.
    animator.speed = 3.4e38f;
    animator.Play("Walk");
    for (int frame = 0; frame < 5; ++frame) {
        Frames(1, 0.5f);
        EXPECT_TRUE(std::isfinite(animator.StateTime()));
        bool known = false;
        for (const auto& sprite : sprites)
            known = known || renderer.sprite.Is(sprite.get());
        // Which sprite shows does not matter, only that it is one of the state's three.
        EXPECT_TRUE(known) << "after frame " << frame;
    }
}

} // namespace
