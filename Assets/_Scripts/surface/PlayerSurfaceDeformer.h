#pragma once

#include <vector>

#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "player/PlayerBehaviour.h"
#include "surface/Deformer.h"

namespace Kestrum {

/// The player part that hands each level's deformable mesh and reference points to the player's deformers and
/// switches them on; they keep deforming while the controls are off.
class PlayerSurfaceDeformer : public PlayerBehaviour {
public:
    /// The deformers this part drives.
    std::vector<eng::Ref<SurfaceDeformation::Deformer>> deformers;

    /// Points every deformer, in order, at the level's mesh and reference points (all of them: the listed ones
    /// and those made from its reference surface) and switches it on; on a paint level they get no mesh.
    void Init(Level& level) override;

    static void Reflect(eng::TypeBuilder<PlayerSurfaceDeformer>& type);

private:
    // Each deformer's radius as the player was built, which the level's tool scale applies to.
    std::vector<float> _baseRadii;
};

} // namespace Kestrum
