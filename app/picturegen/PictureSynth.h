#pragma once

#include <memory>

#include "render/Texture2D.h"

namespace picturegen {

/// The HUD's and the particles' pictures, drawn from distances to simple shapes with a one-pixel soft edge: white
/// where the HUD tints them with its colours, the same pixels on every run.
class PictureSynth {
public:
    /// The joystick's base: a ring with a faint fill.
    static std::unique_ptr<eng::Texture2D> Ring(int size);
    /// The joystick's knob: a disc, a little brighter toward the middle.
    static std::unique_ptr<eng::Texture2D> Knob(int size);
    /// A soft round particle: full in the middle, fading smoothly to nothing at the edge.
    static std::unique_ptr<eng::Texture2D> SoftDot(int size);
    /// A pointing finger with a dark outline, for the "hold and drag" hint.
    static std::unique_ptr<eng::Texture2D> Finger(int size);
    /// A gear with eight teeth and a hole, for the settings button.
    static std::unique_ptr<eng::Texture2D> Gear(int size);
    /// A gold coin with a rim.
    static std::unique_ptr<eng::Texture2D> Coin(int size);
    /// A rounded rectangle: one piece of confetti (tinted per piece).
    static std::unique_ptr<eng::Texture2D> Confetti(int size);
};

} // namespace picturegen
