#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "math/Color.h"

namespace eng {

/// Text drawn straight onto the 2D overlay for the program's own notices (a debug-mode tag, a file that failed to
/// load), with no scene object behind it. Sizes are in points, so a notice keeps its size on a dense screen.
class OverlayLabel {
public:
    /// Where on the screen a label sits.
    enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

    /// Submits `text` for this frame in a dark box at `corner`, `size` points high per line; lines break at '\n'
    /// and between words where a line would be wider than the screen. Does nothing without a font.
    static void Draw(std::string_view text, Corner corner, float size, const Color& color);

    /// The lines `text` is drawn in at `size` pixels within `width` pixels (empty without a font).
    static std::vector<std::string> Wrap(std::string_view text, float size, float width);
};

} // namespace eng
