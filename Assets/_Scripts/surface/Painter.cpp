#include "surface/Painter.h"

#include <cmath>
#include <limits>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "math/Color.h"

namespace {
// Below this many points the plain scan beats the tree.
constexpr size_t TreeFromPoints = 16;
} // namespace

eng::SphereBrush* Painter::Brush() {
    eng::SphereBrush* brush = MyDecal.Get();
    if (!brush && !_warnedNoBrush) {
        _warnedNoBrush = true;
        eng::Log::Warning(
            eng::Format("Painter on '{0}' has no sphere brush (MyDecal); it paints nothing", GetSceneObject().Path()));
    }
    return brush;
}

void Painter::SetTarget(eng::PaintableModel* model, eng::PaintableTexture* texture,
                        const std::vector<eng::Ref<eng::Transform>>& points, std::vector<eng::Vector3> more) {
    if (eng::SphereBrush* brush = Brush()) {
        brush->targetModel = eng::Ref<eng::PaintableModel>(model);
        brush->targetTexture = eng::Ref<eng::PaintableTexture>(texture);
    }
    _model = eng::Ref<eng::PaintableModel>(model);
    _texture = eng::Ref<eng::PaintableTexture>(texture);
    referencePoints = points;
    _more = std::move(more);
    RefreshPositions();
    _warnedNoPoints = false;
}

bool Painter::HasTarget() const {
    return _model && _texture && !_positions.empty();
}

void Painter::RefreshPositions() {
    _positions.clear();
    _poses.clear();
    _positions.reserve(referencePoints.size() + _more.size());
    for (const auto& point : referencePoints) {
        const eng::Transform* t = point.Get();
        // A missing point keeps its place in the order but is never the nearest.
        _positions.push_back(t ? t->Position() : eng::Vector3(NAN, NAN, NAN));
        _poses.push_back(t ? t->PoseVersion() : 0);
    }
    _positions.insert(_positions.end(), _more.begin(), _more.end());
    _useTree = _positions.size() >= TreeFromPoints;
    if (_useTree) _tree.Build(_positions);
}

int Painter::Nearest(eng::Vector3 position) {
    for (size_t i = 0; i < referencePoints.size(); ++i) {
        const eng::Transform* t = referencePoints[i].Get();
        if ((t ? t->PoseVersion() : 0) != _poses[i] || (!t && std::isfinite(_positions[i].x))) {
            RefreshPositions();
            break;
        }
    }
    if (_useTree) return _tree.Nearest(position);
    // The same rule as the tree: the smallest squared distance, the first of equals, none at an undefined one.
    float best = std::numeric_limits<float>::infinity();
    int index = -1;
    for (size_t i = 0; i < _positions.size(); ++i) {
        const float d2 = (_positions[i] - position).SqrMagnitude();
        if (d2 < best) {
            best = d2;
            index = static_cast<int>(i);
        }
    }
    return index;
}

void Painter::Paint(eng::Vector3 point, eng::Quaternion rotation) {
    if (eng::SphereBrush* brush = Brush()) brush->HitPoint(false, 0, 1.0f, 0, point, rotation);
}

void Painter::OnUpdate() {
    if (!_enabled) return;
    const eng::Vector3 position = GetTransform().Position();
    if (_poses.size() != referencePoints.size()) RefreshPositions(); // the list was replaced directly
    eng::SphereBrush* brush = Brush();
    if (!brush) return;
    // The feet stand on the painted relief, so the painter is lifted by what is painted under it. The stroke and
    // its offset start from the model's resting surface beneath it, so a stroke paints the same whatever was
    // painted there before (from the lifted place every stroke would undo part of the last one, and the relief
    // would ripple) and the brush's whole disc reaches the surface.
    eng::Vector3 from = position;
    if (eng::PaintableModel* model = _model.Get()) {
        eng::Vector3 rest;
        if (model->NearestSurfacePoint(position, brush->radius, rest)) from = rest;
    }
    const int index = Nearest(from);
    if (index < 0) {
        if (!_warnedNoPoints) {
            _warnedNoPoints = true;
            eng::Log::Warning(eng::Format("Painter on '{0}' is switched on without reference points; it paints nothing",
                                          GetSceneObject().Path()));
        }
        return;
    }
    const eng::Vector3 d = _positions[static_cast<size_t>(index)] - from;
    brush->color = eng::Color(distanceMultiplier * d.x, distanceMultiplier * d.y, distanceMultiplier * d.z, 1.0f);
    Paint(from, GetTransform().Rotation());
}

void Painter::Reflect(eng::TypeBuilder<Painter>& type) {
    type.Field("MyDecal", &Painter::MyDecal)
        .Field("referencePoints", &Painter::referencePoints)
        .Field("distanceMultiplier", &Painter::distanceMultiplier);
}
