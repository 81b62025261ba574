/*
 * Keeps a shared list of the canvases that are on, in the order they were enabled, hands it out
 * sorted for drawing, and rescales a canvas by the step from its old pixel ratio to the new one.
 */
#include "ui/Canvas.h"

#include <algorithm>

#include "core/SceneObject.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"

namespace eng {

namespace {
std::vector<Ref<Canvas>>& Live() {
    static std::vector<Ref<Canvas>> live;
    return live;
}
} // namespace

void Canvas::OnEnable() {
    auto& live = Live();
    if (std::find(live.begin(), live.end(), Ref<Canvas>(this)) == live.end()) live.push_back(Ref<Canvas>(this));
}

void Canvas::OnDisable() {
    std::erase(Live(), Ref<Canvas>(this));
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> result;
    for (const auto& c : Live())
        if (Canvas* canvas = c.Get()) result.push_back(canvas);
    // The sort has to be stable: equal sort orders then keep the list's order.
    std::stable_sort(result.begin(), result.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return result;
}

float Canvas::FollowPixelRatio(float ratio) {
    // The negated comparison also turns away NaN, which would otherwise spoil the scale for good.
    if (ratio == _appliedRatio || !(ratio > 0.0f)) return 1.0f;
    // Multiplying by the step keeps a scale set elsewhere: from ratio 2 to 3, x and y grow by 1.5.
    const float factor = ratio / _appliedRatio;
    Transform& t = GetTransform();
    const Vector3 scale = t.LocalScale();
    t.SetLocalScale(Vector3(scale.x * factor, scale.y * factor, scale.z));
    _appliedRatio = ratio;
    return factor;
}

void Canvas::Reset() {
    Live().clear();
}

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    // The applied ratio is a field so a copy of the canvas (instantiate, a level's live copy) knows its scale
    // already holds it.
    type.Field("sortOrder", &Canvas::sortOrder)
        .Field("referenceSize", &Canvas::referenceSize)
        .Field("appliedPixelRatio", &Canvas::_appliedRatio);
}

} // namespace eng
