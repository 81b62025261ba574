#pragma once

#include "core/Behaviour.h"
#include "math/Color.h"
#include "math/Rect.h"

namespace eng {

template <class T>
class TypeBuilder;

/// Base of the widgets that draw something into their rectangle (images, text).
class Graphic : public Behaviour {
public:
    /// Tint (red, green, blue, alpha).
    Color color = Color::White();
    /// Whether the widget catches taps: when it is the topmost thing under a finger, buttons below it get nothing.
    bool raycastTarget = false;

    /// Submits the widget's overlay quads for its screen rectangle `rect`.
    virtual void Draw(const Rect& rect) const = 0;

    /// Registers the fields shared by every widget that draws.
    static void Reflect(TypeBuilder<Graphic>& type);
};

} // namespace eng
