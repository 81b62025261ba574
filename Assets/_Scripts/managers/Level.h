#pragma once

#include <vector>

#include "core/Behaviour.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"
#include "surface/DeformableMesh.h"
#include "surface/ProgressHandler.h"

/// Root component of every level object: names what the rest of the game needs of the level (the paint target,
/// the progress measure, the deformable mesh, the reference points and the player's start point).
class Level : public eng::Behaviour {
public:
    /// The model whose texture the player paints.
    eng::Ref<eng::PaintableModel> targetModel;
    /// The texture of targetModel that the brush paints into.
    eng::Ref<eng::PaintableTexture> targetTexture;
    /// The level's progress measure.
    eng::Ref<Kestrum::ProgressHandler> progressHandler;
    /// The level's deformable surface mesh; its mesh renderer also lends its material to the player's particles.
    eng::Ref<SurfaceDeformation::DeformableMesh> deformableMesh;
    /// The points the painter and the deformers work toward.
    std::vector<eng::Ref<eng::Transform>> referencePoints;
    /// World position and rotation given to the player when the level is set up.
    eng::Ref<eng::Transform> playerStartPoint;

    /// Whether the level can be played: its progress handler is there and it has at least one reference point.
    bool Validate() const;

    static void Reflect(eng::TypeBuilder<Level>& type);
};
