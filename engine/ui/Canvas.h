#pragma once

#include <vector>

#include "core/Behaviour.h"
#include "math/Vector2.h"

namespace eng {

template <class T>
class TypeBuilder;

/// The root of an overlay user interface. Its world units are screen pixels with the origin at the bottom-left
/// corner, so a widget's world position is its pivot's place on the screen; the canvas object itself is expected
/// to stay at the world origin. Widgets under it draw in hierarchy order, depth first: later ones on top.
class Canvas : public Behaviour {
public:
    /// Canvases draw by ascending sort order (ties: in the order they came on); higher is on top.
    int sortOrder = 0;
    /// The screen size, in points, the canvas's top-level widgets were placed for; when set, the canvas counts in
    /// points (it is scaled by the screen's pixel ratio, so a layout made for a phone keeps its size on a screen
    /// with more pixels per point) and its widgets move by their anchors to the real screen size at their first
    /// layout. Zero: they were placed for the screen as it is, in pixels.
    Vector2 referenceSize;

    void OnEnable() override;
    void OnDisable() override;

    /// The canvases that are on (enabled, on an active object), in drawing order.
    static std::vector<Canvas*> All();
    /// Forgets every canvas (engine reset).
    static void Reset();

    /// Brings the canvas's scale to the screen's pixel ratio (see referenceSize); returns the factor it changed
    /// by (1 when it stayed). The UI pass calls this before each layout.
    float FollowPixelRatio(float ratio);
    /// The pixel ratio the canvas is scaled by now (1 until it follows one).
    float AppliedPixelRatio() const { return _appliedRatio; }

    /// Registers the fields with the type registry.
    static void Reflect(TypeBuilder<Canvas>& type);

private:
    // Kept as a field so copies made by instantiate (and scene data) know the ratio their scale holds.
    float _appliedRatio = 1.0f;
};

} // namespace eng
