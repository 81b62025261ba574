#pragma once

#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "player/PlayerBehaviour.h"
#include "surface/Painter.h"

namespace Kestrum {

/// The player part that points the player's painter at each level's model, texture and reference points, and
/// switches painting off whenever the controls change.
class PlayerPainterHandler : public PlayerBehaviour {
public:
    /// The painter this part drives.
    eng::Ref<::Painter> painter;

    /// Aims the painter at the level's target model and texture and its reference points (the listed ones and
    /// those made from its reference surface); on a deformation level it gets nothing to paint.
    void Init(Level& level) override;
    /// Switches the part's controls, then painting off (whatever `enable` is).
    void EnableControls(bool enable) override;

    static void Reflect(eng::TypeBuilder<PlayerPainterHandler>& type);

private:
    // The brush's radius as the player was built (negative until the first level), for the level's tool scale.
    float _baseRadius = -1.0f;
};

} // namespace Kestrum
