/*
 * Checks the runner's grounding, forces, animation states, trigger relay and stop on a loss
 * against a small scene built from JSON text. The fixture creates the game state control and an
 * animator controller, then a test builds its runner, sets the start flag if the runner has to
 * move, and steps the game or calls a component's fixed update directly. Events are static and the
 * current PlayerStates is reached through a global accessor, so subscriptions must be undone and
 * old runners destroyed before new ones are built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/Animator.h"
#include "animation/AnimatorController.h"
#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "game_state/GameStateControl.h"
#include "game_state/StopMovement.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "runner/ITriggeredByPlayer.h"
#include "runner/PlayerAnimationHashes.h"
#include "runner/PlayerAnimations.h"
#include "runner/PlayerCollisions.h"
#include "runner/PlayerMovement.h"
#include "runner/PlayerStates.h"
#include "support/GameFixture.h"

using namespace eng;
using namespace Kestrum::_Player;
using Kestrum::_GameStateControl::GameStateControl;
using States = PlayerStates::States;

namespace {

// A ground box on layer 6 and a runner above it, both from scene text as a level designer would write them.
class RunnerTest : public eng::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        control = &SceneObject::Create("State").AddComponent<GameStateControl>();
        controller = std::make_unique<AnimatorController>();
        controller->AddParameter("verSpeed", AnimatorParameterType::Bool);
        controller->AddParameter("horSpeed", AnimatorParameterType::Bool);
        controller->AddParameter("animSpeed", AnimatorParameterType::Float);
        for (const char* state : {"CharacterIdle", "CharacterRun", "CharacterFlyToFall"})
            controller->AddState(state);
        // The events are static and outlive the fixture, while these lambdas hold `this`. The
        // tokens are kept so that TearDown can remove them; otherwise a later test would call into
        // a destroyed fixture.
        leaves = PlayerMovement::OnLeaveGround.Subscribe([this] { ++leaveCount; });
        touches = PlayerMovement::OnTouchGround.Subscribe([this] { ++touchCount; });
    }
    void TearDown() override {
        PlayerMovement::OnLeaveGround.Unsubscribe(leaves);
        PlayerMovement::OnTouchGround.Unsubscribe(touches);
        // The fixed step is global, so it is put back for whatever test runs next.
        Time::SetFixedDeltaTime(0.02f);
        GameTest::TearDown();
    }

    // The runner's box bottom stands `gap` above the ground's top (y = 0).
    PlayerMovement& Runner(float width, float gap, const std::string& extraFields = "") {
        // The box is 1 high and centred at y = -0.5, which puts its top at 0. Along z it spans -10
        // to 30, leaving 30 units ahead of a runner starting at z = 0. Its layer must stay in step
        // with groundCheckLayerMask below.
        Build(R"({"objects": [{"name": "Ground", "layer": 6, "transform": {"position": [0, -0.5, 10]},
            "components": [{"type": "BoxCollider", "fields": {"size": [6, 1, 40]}}]}]})");
        // The runner's box is 1 high, so a centre at 0.5 + gap leaves its bottom at gap: 0.05
        // gives a centre of 0.55. `extraFields` is spliced in right after the mask, so a non-empty
        // value has to begin with a comma.
        SceneObject& player = Build(R"({"objects": [{"name": "Runner", "transform": {"position": [0, )" +
                                    std::to_string(0.5f + gap) + R"(, 0]},
            "components": [
                {"type": "BoxCollider", "fields": {"size": [)" +
                                    std::to_string(width) + R"(, 1, 1]}},
                {"type": "Rigidbody", "fields": {"useGravity": false}},
                {"type": "Animator"},
                {"type": "Kestrum::_Player::PlayerStates"},
                {"type": "Kestrum::_Player::PlayerAnimations"},
                {"type": "Kestrum::_Player::PlayerMovement", "fields": {"groundCheckLayerMask": [6])" +
                                    extraFields + R"(}},
                {"type": "Kestrum::_Player::PlayerCollisions"}]}]})");
        // The fixture's unique_ptr keeps ownership; the animator only refers to the controller.
        player.GetComponent<Animator>()->controller = Ref<AnimatorController>(controller.get());
        return *player.GetComponent<PlayerMovement>();
    }
    // One frame of exactly one physics step.
    static void Step() { Frames(1, Time::FixedDeltaTime()); }

    GameStateControl* control = nullptr;
    std::unique_ptr<AnimatorController> controller;
    uint64_t leaves = 0, touches = 0;
    // Both count from SetUp on, so a test that cares about one step compares with an earlier
    // reading.
    int leaveCount = 0, touchCount = 0;
};

TEST_F(RunnerTest, RayFanCountAndSpacingFollowTheColliderWidth) {
    struct Case {
        float width;
        int count;
        float spacing;
    };
    // The spacing is (width - 0.03) / (count - 1). Width 1 gives 0.97 / 4 = 0.2425, width 0.3
    // gives 0.27 / 1, and width 2 gives 1.97 / 9.
    for (const Case& c : {Case{1, 5, 0.2425f}, Case{0.3f, 2, 0.27f}, Case{2, 10, 1.97f / 9}}) {
        PlayerMovement& movement = Runner(c.width, 0.05f);
        Step();
        EXPECT_EQ(movement.VerticalRayCount(), c.count) << c.width;
        EXPECT_NEAR(movement.VerticalRaySpacing(), c.spacing, 1e-5f) << c.width;
        // Both objects go at once, because the next pass builds another pair under the same names
        // and FindRoot looks the ground up by name.
        DestroyImmediate(movement.GetSceneObject());
        DestroyImmediate(*SceneManager::ActiveScene().FindRoot("Ground"));
    }
}

TEST_F(RunnerTest, IdleUntilTheStartFlagThenFindsTheGroundAndRuns) {
    PlayerMovement& movement = Runner(1, 0.05f);
    Frames(3, 0.02f);
    // The ground is as near as it is after the flag is set, so only the missing start flag keeps
    // the runner ungrounded.
    EXPECT_FALSE(movement.isGrounded);
    EXPECT_EQ(PlayerStates::I()->CurrentState(), States::Idle);

    control->isStartInputPressed = true;
    Step();
    EXPECT_TRUE(movement.isGrounded);
    EXPECT_EQ(touchCount, 1);
    EXPECT_EQ(PlayerStates::I()->CurrentState(), States::Run);
    EXPECT_EQ(movement.GetComponent<Animator>()->CurrentStateName(), "CharacterRun");
    Frames(20, 0.02f);
    EXPECT_GT(movement.rb->Velocity().z, 0.0f);
    // Twenty more grounded frames add no touch: the event marks the landing, not each step on the
    // ground.
    EXPECT_EQ(touchCount, 1);

    // Rising faster than 0.1 per step casts no rays.
    movement.rb->SetVelocity({0, 8, 0});
    // At a step of 0.02 a speed of 8 rises 0.16, which is over the limit.
    Step();
    EXPECT_FALSE(movement.isGrounded);
    EXPECT_GE(leaveCount, 1);
}

TEST_F(RunnerTest, SinkingInTheAirCountsOnlyPastTheThirdDecimal) {
    PlayerMovement& movement = Runner(1, 1.0f); // far above the ground's reach
    control->isStartInputPressed = true;
    Step();
    EXPECT_FALSE(movement.isGrounded);
    // The step above may already have raised the event, so later checks are relative to this
    // count.
    const int before = leaveCount;
    movement.rb->SetVelocity({0, -0.0004f, 0});
    // Called directly, so that exactly one movement update runs and no physics step comes between
    // setting the velocity and reading it. To three decimals -0.0004 is 0, while -0.0006 below
    // becomes -0.001 and counts as sinking.
    movement.OnFixedUpdate();
    EXPECT_EQ(leaveCount, before);
    EXPECT_NE(PlayerStates::I()->CurrentState(), States::FlyToFall);
    movement.rb->SetVelocity({0, -0.0006f, 0});
    movement.OnFixedUpdate();
    EXPECT_EQ(leaveCount, before + 1);
    EXPECT_EQ(PlayerStates::I()->CurrentState(), States::FlyToFall);
    movement.OnFixedUpdate();
    EXPECT_EQ(leaveCount, before + 2); // again on every sinking step
}

TEST_F(RunnerTest, NoForceAtRunSpeedNorInTheAirWhenOnlyWhileRunning) {
    PlayerMovement& movement = Runner(1, 1.0f, R"(, "gainSpeedOnlyWhileRunning": true)");
    control->isStartInputPressed = true;
    Step();
    // Clears whatever the first step left, so any forward speed after the next one would come from
    // a force applied in the air.
    movement.rb->SetVelocity({0, 0, 0});
    Step();
    EXPECT_EQ(movement.rb->Velocity().z, 0.0f);
    DestroyImmediate(movement.GetSceneObject());
    DestroyImmediate(*SceneManager::ActiveScene().FindRoot("Ground"));

    PlayerMovement& onGround = Runner(1, 0.05f);
    // The start flag is still set, so this step lets the new runner find the ground before its
    // speed is set.
    Step();
    onGround.rb->SetVelocity({0, 0, onGround.runSpeed});
    Step();
    // A force applied at run speed would push z beyond it; the small tolerance covers rounding
    // only.
    EXPECT_NEAR(onGround.rb->Velocity().z, onGround.runSpeed, 1e-4f);
}

TEST_F(RunnerTest, StatesPlayOnceAndTheSpeedFlagsUseAStrictTolerance) {
    PlayerMovement& movement = Runner(1, 1.0f);
    Step();
    Animator& animator = *movement.GetComponent<Animator>();
    PlayerStates& states = *PlayerStates::I();
    states.SetCurrentState(States::Run);
    // Played behind the state component's back, so that a restart of the run animation would show
    // up as a changed state name.
    animator.Play("CharacterIdle");
    states.SetCurrentState(States::Run); // the same state again: no restart
    EXPECT_EQ(animator.CurrentStateName(), "CharacterIdle");

    movement.rb->SetVelocity({0.4f, 0, 0});
    movement.GetComponent<PlayerAnimations>()->OnFixedUpdate();
    // Exactly 0.4 does not count as moving, 0.41 does. The vertical flag also turns on for a
    // negative speed, as -0.5 shows.
    EXPECT_FALSE(animator.GetBool(PlayerAnimationHashes::HorSpeed));
    movement.rb->SetVelocity({0.41f, -0.5f, 0});
    movement.GetComponent<PlayerAnimations>()->OnFixedUpdate();
    EXPECT_TRUE(animator.GetBool(PlayerAnimationHashes::HorSpeed));
    EXPECT_TRUE(animator.GetBool(PlayerAnimationHashes::VerSpeed));

    animator.controller.Reset(); // without a controller: stored, nothing played
    states.SetCurrentState(States::Death);
    EXPECT_EQ(states.CurrentState(), States::Death);
}

// Added before its animations, the state component finds them once they are there, and says so while they are not.
TEST_F(RunnerTest, StatesFindAnimationsAddedAfterThem) {
    SceneObject& player = SceneObject::Create("Late");
    PlayerStates& states = player.AddComponent<PlayerStates>();
    LogCapture log;
    states.SetCurrentState(States::Run);
    states.SetCurrentState(States::Jump);
    // Two state changes were made without animations, yet the warning is logged once.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Late (Kestrum::_Player::PlayerStates): no PlayerAnimations"), 1);
    Animator& animator = player.AddComponent<Animator>();
    animator.controller = Ref<AnimatorController>(controller.get());
    player.AddComponent<PlayerAnimations>();
    // The stored state is Jump by now, so Run is a real change. Asking for Jump again would be
    // ignored as a repeat and play nothing.
    states.SetCurrentState(States::Run);
    EXPECT_EQ(animator.CurrentStateName(), "CharacterRun");
}

// Counts its calls, which shows whether the relay found the interface on the touched object.
class Coin : public Behaviour, public Interfaces::ITriggeredByPlayer {
public:
    int interactions = 0;
    void Interact() override { ++interactions; }
};

TEST_F(RunnerTest, TriggersReachTheTouchedObjectFirstThenTheListeners) {
    PlayerMovement& movement = Runner(1, 0.05f);
    std::vector<std::string> heard;
    // The handler holds the local `heard` by reference and the event is static, so it must be
    // unsubscribed before the test returns.
    const uint64_t token = PlayerCollisions::OnPlayerTriggerEnter.Subscribe(
        [&](Collider& other) { heard.push_back(other.GetSceneObject().Name()); });
    SceneObject& coin = SceneObject::Create("Coin");
    Coin& reaction = coin.AddComponent<Coin>();
    BoxCollider& coinBox = coin.AddComponent<BoxCollider>();
    SceneObject& plain = SceneObject::Create("Plain");
    BoxCollider& plainBox = plain.AddComponent<BoxCollider>();
    auto& relay = *movement.GetComponent<PlayerCollisions>();
    relay.OnTriggerEnter(coinBox);
    EXPECT_EQ(reaction.interactions, 1);
    // Without an ITriggeredByPlayer component there is nothing to interact with, but the listeners
    // still hear of the object.
    relay.OnTriggerEnter(plainBox);
    EXPECT_EQ(heard, (std::vector<std::string>{"Coin", "Plain"}));
    PlayerCollisions::OnPlayerTriggerEnter.Unsubscribe(token);
}

TEST_F(RunnerTest, ALoseStopsTheRunner) {
    PlayerMovement& movement = Runner(1, 0.05f);
    SceneObject::Create("Stopper").AddComponent<Kestrum::_GameStateControl::StopMovement>();
    control->isStartInputPressed = true;
    // Lets the runner get going first, so that the zero velocity checked below is the result of
    // the loss.
    Frames(10, 0.02f);
    control->LoseGame();
    // No frame runs after LoseGame, so the stop has to take effect within that call.
    EXPECT_TRUE(movement.isMovementOverriden);
    EXPECT_EQ(movement.rb->Velocity(), Vector3::Zero());
}

} // namespace
