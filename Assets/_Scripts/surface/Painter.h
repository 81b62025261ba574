#pragma once

#include <cstdint>
#include <vector>

#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"
#include "paint/SphereBrush.h"
#include "surface/TargetTree.h"

/// Paints the level's model through a sphere brush while switched on: every frame one stroke at the model's
/// resting surface under the painter (its nearest point within the brush's radius, or the painter's own place when
/// there is none), coloured with the offset from there to the reference point nearest to it (times
/// distanceMultiplier, alpha 1), so the painted texture records which way the surface should bulge.
class Painter : public eng::Behaviour {
public:
    /// The brush that does the painting.
    eng::Ref<eng::SphereBrush> MyDecal;
    /// The level's reference points (set by SetTarget).
    std::vector<eng::Ref<eng::Transform>> referencePoints;
    /// Scale from world offset to colour value.
    float distanceMultiplier = 1.0f;

    /// Whether painting is switched on (false until Enable(true)). The component's own switch stays
    /// eng::Behaviour::Enabled(); only painting is meant here.
    bool Enabled() const { return _enabled; }
    /// Switches painting on or off.
    void Enable(bool enable) { _enabled = enable; }
    /// Aims the brush at `model` and `texture` and keeps `points` as the reference points, with `more` (world
    /// positions, such as those a level makes from its reference surface) after them.
    void SetTarget(eng::PaintableModel* model, eng::PaintableTexture* texture,
                   const std::vector<eng::Ref<eng::Transform>>& points, std::vector<eng::Vector3> more = {});
    /// Whether SetTarget gave the painter a model, a texture and at least one reference point.
    bool HasTarget() const;
    /// The index (in the order of SetTarget: the listed points, then `more`) of the reference point nearest to
    /// `position`, first of equally near ones, or -1 when there is none.
    int Nearest(eng::Vector3 position);
    /// The reference points' world positions in the order Nearest counts them (as of the latest search).
    const std::vector<eng::Vector3>& Positions() const { return _positions; }
    /// One real stroke of the brush at world `point` with `rotation`, at full pressure.
    void Paint(eng::Vector3 point, eng::Quaternion rotation);

    /// Paints one stroke while switched on.
    void OnUpdate() override;

    static void Reflect(eng::TypeBuilder<Painter>& type);

private:
    eng::SphereBrush* Brush();

    // The positions of the points, taken at SetTarget; a listed point that moves is followed (the positions are
    // taken again when one has moved), since the tree that makes the search fast holds positions.
    void RefreshPositions();
    std::vector<eng::Vector3> _more;
    std::vector<eng::Vector3> _positions;
    std::vector<uint64_t> _poses;
    SurfaceDeformation::TargetTree _tree;
    bool _useTree = false;
    eng::Ref<eng::PaintableModel> _model;
    eng::Ref<eng::PaintableTexture> _texture;
    bool _enabled = false;
    bool _warnedNoBrush = false;
    bool _warnedNoPoints = false;
};
