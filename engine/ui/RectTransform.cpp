/*
 * Converts a widget's pivot position, size and scale into a screen rectangle, and moves or resizes
 * the widget when its parent rectangle changes. Layout remembers the parent size it last handled,
 * so repeated calls with the same size leave an anchored widget alone.
 */
#include "ui/RectTransform.h"

#include <cmath>

#include "core/Transform.h"
#include "data/TypeRegistry.h"

namespace eng {

Rect RectTransform::ScreenRect() const {
    const Transform& t = GetTransform();
    Vector3 position = t.Position();
    Vector3 scale = t.LossyScale();
    // The absolute value keeps a mirrored widget's size positive. Size 100 at scale 2 with pivot
    // 0.5 at x 300 covers 200 to 400.
    float w = size.x * std::fabs(scale.x);
    float h = size.y * std::fabs(scale.y);
    return Rect(position.x - pivot.x * w, position.y - pivot.y * h, w, h);
}

void RectTransform::SetScreenPosition(Vector2 position) {
    Transform& t = GetTransform();
    t.SetPosition(Vector3(position.x, position.y, t.Position().z));
}

void RectTransform::Layout(const Rect& parent, Vector2 parentSizeBefore, const Vector2* parentPivot) {
    const Vector2 now = parent.Size();
    const Vector2 before = _laidOutFor == Vector2() ? parentSizeBefore : _laidOutFor;
    _laidOutFor = now;
    if (stretch) {
        Vector3 scale = GetTransform().LossyScale();
        // Dividing by the scale cancels the multiplication in ScreenRect; a zero scale skips the
        // division.
        size = Vector2(scale.x != 0.0f ? now.x / std::fabs(scale.x) : now.x,
                       scale.y != 0.0f ? now.y / std::fabs(scale.y) : now.y);
        SetScreenPosition(parent.Min() + Vector2::Scale(pivot, now));
        return;
    }
    if (now == before) return;
    // A parent widget's pivot already carries its children along its own share of the size change; the screen
    // does not move, so directly under a canvas the whole anchor share applies.
    Vector2 share = parentPivot ? anchor - *parentPivot : anchor;
    // When the parent widens from 800 to 1000, anchor 1 moves by 200 under a canvas, but by 100
    // under a parent with pivot 0.5.
    Vector2 shift = Vector2::Scale(share, now - before);
    Vector3 position = GetTransform().Position();
    SetScreenPosition(Vector2(position.x + shift.x, position.y + shift.y));
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Field("size", &RectTransform::size)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchor", &RectTransform::anchor)
        .Field("stretch", &RectTransform::stretch)
        .Field("laidOutFor", &RectTransform::_laidOutFor);
}

} // namespace eng
