#pragma once

#include <vector>

#include "math/Vector2.h"

namespace eng {

class Button;
class SceneObject;

/// The user-interface pass: lays out every canvas for the current screen size, hit-tests taps against buttons,
/// dispatches clicks (input phase) and submits the widgets' overlay quads (before the frame is collected).
class UI {
public:
    /// The button a tap at `point` (screen pixels) would reach: the topmost active one under the point, or null when
    /// there is none or a widget that catches taps lies above it.
    static Button* HitTest(Vector2 point);
    /// Brings every widget in line with the screen size (anchors and stretched rectangles).
    static void Layout();
    /// Raises the clicks of this frame's released taps and left clicks: the input phase calls this after the
    /// input is committed.
    static void DispatchClicks();
    /// Lays out and submits every canvas's quads to the 2D overlay, canvases in order, widgets in hierarchy order.
    static void Draw();
    /// The objects of every canvas in drawing order (active ones only; the first drawn first).
    static std::vector<SceneObject*> DrawOrder();
    /// Forgets the buttons that fingers are pressing (engine reset).
    static void Reset();
};

} // namespace eng
