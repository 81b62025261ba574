#pragma once

#include <vector>

#include "core/Behaviour.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"
#include "math/Vector3.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"
#include "surface/DeformableMesh.h"
#include "surface/ProgressHandler.h"
#include "surface/ReferenceSurface.h"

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
    /// Reference points made at load from a stored surface, in addition to referencePoints (optional).
    eng::Ref<SurfaceDeformation::ReferenceSurface> referenceSurface;
    /// Scale of the player's tools (the deformers' radius, the brush's radius) on this level: below 1 for the
    /// harder levels, which take finer work.
    float toolScale = 1.0f;

    /// Whether the level can be played: its progress handler is there and it has at least one reference point.
    bool Validate() const;
    /// The world positions of all the level's reference points: those of referencePoints (in order, missing ones
    /// left out), then those of referenceSurface.
    std::vector<eng::Vector3> ReferencePositions() const;
    /// How many reference points the level has (set entries of referencePoints and the surface's points).
    size_t ReferencePointCount() const;
    /// toolScale, kept within (0, 10] (1 when it is not a usable number).
    float ToolScale() const;
    /// Whether the level's measure is the painted share of a picture: only the painter works on it.
    bool IsPaintLevel() const;
    /// Whether the level's measure is the share of moved vertices: only the deformers work on it.
    bool IsDeformationLevel() const;

    static void Reflect(eng::TypeBuilder<Level>& type);
};
