#pragma once

#include "core/Behaviour.h"
#include "core/Event.h"

namespace eng {

template <class T>
class TypeBuilder;

/// A clickable widget: its rectangle is the RectTransform of its object. A tap (or left click) that goes down and
/// is released inside it, with nothing on top catching it, raises OnClick.
class Button : public Behaviour {
public:
    /// Handlers of a click take nothing and return nothing.
    using ClickHandler = Event<>::Handler;

    /// Raised once per click, in the input phase right after the frame's input is committed.
    Event<> OnClick;
    /// Whether the button reacts; a button that does not still covers what lies below it.
    bool interactable = true;

    /// Clicks the button from code (as a tap would): raises OnClick when it is interactable and active.
    void Click();

    /// Registers the fields with the type registry.
    static void Reflect(TypeBuilder<Button>& type);
};

} // namespace eng
