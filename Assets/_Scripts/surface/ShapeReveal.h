#pragma once

#include <cstdint>
#include <vector>

#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"
#include "framework/VantoBehaviour.h"
#include "math/Color.h"
#include "math/Vector3.h"

class Level;
class Painter;

namespace eng {
class PaintableTexture;
}
namespace SurfaceDeformation {
class DeformableMesh;
}

namespace Kestrum {

class ProgressHandler;

/// The finished level shows its whole goal: once the next-level button comes up, what the player left undone
/// fills in as a wave that spreads from the character over `duration` seconds of game time. On a deformation level
/// every vertex not yet moved goes onto its nearest reference point as the wave passes it; on a paint level every
/// texel the comparison picture marks takes the offset toward its nearest reference point, alpha 1, so the whole
/// picture shows in the paint colour with its relief. The bar already reads done, so nothing the player sees jumps
/// back.
class ShapeReveal : public Vanto::VantoBehaviour {
public:
    /// Where the wave starts (the character); the model's middle without one.
    eng::Ref<eng::Transform> origin;
    /// The player's painter: its reference points and its colour scale are the ones a paint level's offsets use.
    eng::Ref<::Painter> painter;
    /// Seconds of game time the wave takes to cross the model.
    float duration = 1.2f;
    /// Width of the wave's soft front, as a share of the distance it crosses.
    float softEdge = 0.2f;

    /// Whether the wave is under way.
    bool Running() const { return _running; }
    /// Whether this level's wave has run to its end.
    bool Finished() const { return _finished; }
    /// Starts the wave on the level being played (once per level; the progress reaching done starts it).
    void Begin();

    void OnLevelInitialized() override;
    void OnLevelClosed() override;
    void OnUpdate() override;

    static void Reflect(eng::TypeBuilder<ShapeReveal>& type);

private:
    // One texel still to fill: where it is in the target, how far from the wave's start, what it holds and gets.
    struct Texel {
        int32_t index = 0;
        float distance = 0.0f;
        eng::Color from;
        eng::Color to;
    };
    void ProgressChanged(float progress);
    bool BeginDeformation(::Level& level, eng::Vector3 centre);
    bool BeginPaint(::Level& level, eng::Vector3 centre);
    void Advance(float reach);
    void Reset();

    eng::Ref<ProgressHandler> _progress;
    bool _running = false;
    bool _finished = false;
    float _elapsed = 0.0f;
    float _distance = 0.0f; // how far the wave goes, world units
    eng::Vector3 _centre;
    // A deformation level's mesh and its targets.
    eng::Ref<SurfaceDeformation::DeformableMesh> _deformable;
    std::vector<eng::Vector3> _targets;
    uint64_t _targetsKey = 0;
    // A paint level's target and its texels still to fill.
    eng::Ref<eng::PaintableTexture> _paintTexture;
    std::vector<Texel> _texels;
};

} // namespace Kestrum
