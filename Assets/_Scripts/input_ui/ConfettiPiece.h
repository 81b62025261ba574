#pragma once

#include "core/Behaviour.h"
#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "math/Color.h"
#include "math/Vector2.h"
#include "ui/Image.h"

namespace Kestrum {

/// One piece of a confetti burst on the HUD: flies from where it was launched, falls, flutters and fades on real
/// time, then goes back to its pool (its PoolableObject) when its life is over.
class ConfettiPiece : public eng::Behaviour {
public:
    /// The piece's picture (tinted per launch).
    eng::Ref<eng::Image> image;
    /// Fall, in points per second squared.
    float gravity = 900.0f;
    /// Seconds from launch to return.
    float lifetime = 1.6f;

    /// Starts a flight from the piece's place with `velocity` (points per second), tinted `tint`.
    void Launch(eng::Vector2 velocity, eng::Color tint, float flutterPhase);
    /// Whether it is flying.
    bool Flying() const { return _flying; }

    void OnUpdate() override;

    /// Registers the fields with the type registry.
    static void Reflect(eng::TypeBuilder<ConfettiPiece>& type);

private:
    void Land();

    eng::Vector2 _velocity;
    eng::Color _tint = eng::Color::White();
    float _age = 0.0f;
    float _phase = 0.0f;
    bool _flying = false;
};

} // namespace Kestrum
