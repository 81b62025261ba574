#pragma once

#include "core/Component.h"
#include "math/Rect.h"
#include "math/Vector2.h"

namespace eng {

template <class T>
class TypeBuilder;

/// The rectangle of a user-interface widget. The object's world position is the pivot's place in screen pixels
/// (origin bottom-left); the rectangle extends `size` × the world scale around it. Rotation is not applied.
///
/// Anchoring: when the parent's rectangle changes size (the screen, for a widget directly under its canvas), the
/// widget keeps its offset from the anchor point of that rectangle, so a corner HUD element stays in its corner
/// when the window is resized. A stretched widget covers its parent's rectangle whatever its size and position.
class RectTransform : public Component {
public:
    /// Size in pixels (before the world scale).
    Vector2 size = Vector2(100.0f, 100.0f);
    /// The point of the rectangle that sits at the object's position, 0..1 of its size.
    Vector2 pivot = Vector2(0.5f, 0.5f);
    /// The point of the parent rectangle (0..1 of it) the widget keeps its offset from when that rectangle resizes.
    Vector2 anchor = Vector2(0.5f, 0.5f);
    /// Whether the widget covers its parent's rectangle (the whole screen directly under a canvas).
    bool stretch = false;

    /// The rectangle on the screen in pixels, origin bottom-left.
    Rect ScreenRect() const;
    /// Places the pivot at a screen point (keeps the object's z).
    void SetScreenPosition(Vector2 position);

    /// Brings the widget in line with its parent rectangle `parent`; `parentSizeBefore` is that rectangle's size
    /// when the widget was placed, if it has not been laid out yet; `parentPivot` is the parent widget's pivot
    /// (null when the parent is the screen). The UI pass calls this, parents before children.
    void Layout(const Rect& parent, Vector2 parentSizeBefore, const Vector2* parentPivot);
    /// The parent size the widget was last laid out for (zero before its first layout).
    Vector2 LaidOutFor() const { return _laidOutFor; }
    /// Scales the parent size it was last laid out for: when the canvas above changes its scale, the parent
    /// rectangle grows with it and the widget must not take that as a new screen to move to.
    void ScaleLaidOutFor(float factor) { _laidOutFor = _laidOutFor * factor; }

    /// Registers the fields with the type registry.
    static void Reflect(TypeBuilder<RectTransform>& type);

private:
    // Kept as a field so copies made by instantiate (and scene data) know what their position was set for.
    Vector2 _laidOutFor;
};

} // namespace eng
