#pragma once

#include "math/Vector2.h"

namespace eng {

/// One finger of the touch kit as it stands in the current frame. Positions are screen pixels, origin bottom-left.
/// A finger lives through: the frame it went down (wentDown), the frames it is held (held), the frame it went up
/// (wentUp, still listed at its last position), then it leaves the list. Exactly one flag is set in any frame.
struct Finger {
    /// Stays the same from down to up; not reused until the engine is reset.
    int id = -1;
    /// Where the finger is now.
    Vector2 position;
    /// Where it went down.
    Vector2 downPosition;
    /// How far it moved since the previous frame.
    Vector2 deltaPosition;
    /// It touched the screen in this frame.
    bool wentDown = false;
    /// It has been on the screen since an earlier frame and still is.
    bool held = false;
    /// It left the screen in this frame.
    bool wentUp = false;
};

} // namespace eng
