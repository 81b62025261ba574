#pragma once

#include <vector>

#include "input/Finger.h"
#include "math/Vector2.h"

namespace eng {

/// The touch kit: the fingers on the screen, in the order they went down. Fingers come from the touch screen, from
/// the left mouse button (as one finger, when SetMouseAsFinger is on) and from synthetic input.
///
/// Feeds queue changes at any time; Commit (the input phase, once per frame) applies them and works out the flags.
/// A finger that goes down and up between two frames is listed with wentDown in one frame and wentUp in the next,
/// so no tap is lost and every reader sees a down before the up.
class Touches {
public:
    /// The fingers of this frame, oldest first (including those that went up in this frame).
    static const std::vector<Finger>& List();
    /// Number of listed fingers.
    static int Count() { return static_cast<int>(List().size()); }
    /// The listed finger with this id, or null.
    static const Finger* Find(int id);

    /// Whether the left mouse button acts as a finger (on by default).
    static bool MouseAsFinger() { return _mouseAsFinger; }
    /// Switches the mouse finger on or off; switching it off lifts a mouse finger that is down.
    static void SetMouseAsFinger(bool enabled);

    /// A finger touched the screen at `position`; returns the id it will be listed with.
    static int FeedDown(Vector2 position);
    /// A finger that is down moved; unknown or lifted ids are ignored.
    static void FeedMove(int id, Vector2 position);
    /// A finger left the screen (at its last fed position); unknown or lifted ids are ignored.
    static void FeedUp(int id);

    /// Applies the queued changes: the input phase calls this once per frame.
    static void Commit();
    /// Forgets every finger and queued change; ids start again from 0.
    static void Reset();

private:
    static inline bool _mouseAsFinger = true;
};

} // namespace eng
