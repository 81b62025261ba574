#pragma once

#include "input/KeyCode.h"
#include "math/Vector2.h"

namespace eng {

/// Input made up by tests and the autoplay bot. It goes through the same queues as the platform's events, so
/// everything downstream (the touch kit, buttons, the game's input handling) sees it as real input; it takes
/// effect at the next input phase.
class SyntheticInput {
public:
    /// Puts a finger down at `position` (screen pixels, origin bottom-left); returns its id.
    static int FingerDown(Vector2 position);
    /// Moves a finger that is down.
    static void FingerMove(int id, Vector2 position);
    /// Lifts a finger.
    static void FingerUp(int id);
    /// A tap: a finger goes down at `position` in the next frame and up in the frame after; returns its id.
    static int Tap(Vector2 position);

    /// A key goes down in the next frame and up in the frame after.
    static void PressKey(KeyCode key);
    /// A key goes down (and stays down until ReleaseKey).
    static void HoldKey(KeyCode key);
    /// A key held with HoldKey goes up.
    static void ReleaseKey(KeyCode key);

    /// A mouse click at `position`: the pointer moves there, the button goes down in the next frame and up in the
    /// frame after. With the mouse acting as a finger the touch kit sees it as a tap.
    static void Click(Vector2 position, MouseButton button = MouseButton::Left);

    /// Runs the halves of presses, taps and clicks that belong to the frame after: the input phase calls this
    /// right after committing.
    static void AfterCommit();
    /// Drops the waiting halves.
    static void Reset();
};

} // namespace eng
