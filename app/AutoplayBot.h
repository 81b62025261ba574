#pragma once

#include <cstdint>
#include <vector>

#include "VertexTexels.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

namespace eng {
class SceneObject;
}
namespace Kestrum {
class Player;
}

namespace app {

/// Plays the game as a person with one finger would, through the synthetic touch input that the game reads like
/// any other: it taps the start button where it is drawn, holds a finger down and steers the joystick so the
/// character spirals out from its start point over the model (the region to paint is round the start point, and
/// the deformation counts vertices, which crowd round the start at the top), and taps the next-level button when
/// it shows. Call BeforeFrame before every frame.
class AutoplayBot {
public:
    /// How the bot drags: in loops that grow out from the start and then straight for what is left (the bot), or
    /// as a person would without a plan: straight strokes up the screen with a turn to one side or the other
    /// between them.
    enum class Style { Loops, Strokes };
    /// Chooses how the bot drags (Loops unless told).
    void SetStyle(Style style) { _style = style; }

    /// Looks at the game and moves the finger for the coming frame; `dt` is that frame's game time.
    void BeforeFrame(float dt);

    /// Levels whose next-level button the bot tapped and whose swap has finished.
    int LevelsCompleted() const { return _completed; }
    /// Game seconds spent in the level being played (0 on the start screen).
    float PlaySeconds() const { return _playSeconds; }
    /// Steps the joystick finger takes per second of play (for the frame budget of the benchmark).
    bool Playing() const { return _phase == Phase::Playing; }

    /// The game's start and next-level buttons while they show (null otherwise), and a widget's centre in screen
    /// pixels (from the bottom-left corner): where a finger taps it.
    static eng::SceneObject* StartButton();
    static eng::SceneObject* NextButton();
    /// Whether a finished level is still filling in what was left undone.
    static bool RevealRunning();
    static eng::Vector2 CentreOf(eng::SceneObject& widget);

    /// How far apart the loops of the spiral are, in world units (about the width the tools sweep).
    static constexpr float LoopSpacing = 0.62f;

private:
    enum class Phase { WaitForStart, Starting, Playing, Finishing, Swapping };

    void StartARunnerScene(float dt);
    void Steer(float dt);
    // The nearest part of the level still to do (an unmoved vertex, or a marked texel not yet painted, by the
    // vertex it lies under), from `from`; false when none is left or the level has none to show.
    bool FindGoal(eng::Vector3 from, eng::Vector3& goal);
    // Makes the list of vertices that may still be goals afresh: every vertex of a deformation level, the marked
    // ones of a paint level, in mesh order, with where they stand in the world. False when the level has none.
    bool ListGoals();
    void LiftFinger();

    void Stroke(float dt);
    // Whether `at` lies on the picture to paint (always true on a level without one).
    bool OnRegion(eng::Vector3 at) const;
    // The joystick angle (clockwise from up, radians) that heads the player toward `goal`.
    float Bearing(const Kestrum::Player& player, eng::Vector3 goal) const;

    Style _style = Style::Loops;
    Phase _phase = Phase::WaitForStart;
    float _strokeTime = 0.0f;
    int _strokes = 0;
    eng::Vector3 _strokeDirection;
    float _offRegion = 0.0f;
    float _wait = 0.0f;
    float _playSeconds = 0.0f;
    int _completed = 0;
    int _finger = -1;
    eng::SceneObject* _level = nullptr;

    // The spiral: the start point, the model's rough radius, the loop radius aimed at (as an angle round the
    // start point) and the joystick's direction, clockwise from screen-up.
    eng::Vector3 _start;
    eng::Vector3 _previous;
    float _radius = 1.0f;
    float _aim = 0.0f;
    float _aimStep = 1.0f;
    float _heading = 0.0f;
    float _speed = 0.0f;
    bool _circling = false;
    eng::Vector2 _fingerHome;
    // Once the first loop is done the bot heads for the nearest part still to do, chosen afresh a few times a
    // second: the last patches of a level are found instead of waited for.
    eng::Vector3 _goal;
    bool _haveGoal = false;
    float _goalAge = 0.0f;
    // The vertices that may still be goals, in mesh order, and where they stand in the world. A vertex leaves the
    // list once it is done: a moved vertex stays moved and paint only builds up, so the list is scanned instead of
    // the whole mesh with its texture look-ups. It is made again for another level, another mesh, a moved model,
    // or when it runs out (at most once a second, in case paint was taken away).
    std::vector<uint32_t> _todo;
    std::vector<eng::Vector3> _todoAt;
    const void* _todoMesh = nullptr;
    const void* _todoVerts = nullptr;
    uint64_t _todoPose = 0;
    int _todoMoved = 0;
    bool _todoListed = false;
    float _todoListedAt = 0.0f;
    // On a paint level only the vertices over texels painted since the last look are sampled again.
    VertexTexels _paintTexels;
    const void* _paintSeen = nullptr;
    uint64_t _paintVersion = 0;
    bool _paintAll = true;
    std::vector<uint32_t> _paintChanged;
    std::vector<uint32_t> _paintChangedAt;
    uint32_t _paintStamp = 0;
};

} // namespace app
