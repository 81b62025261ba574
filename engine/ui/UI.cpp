/*
 * Walks the canvases to place widgets, find the button under a point, raise clicks and draw.
 * Drawing and hit-testing share DrawOrder, one forwards and the other backwards, so what is seen
 * on top is also hit first. Clicks and drawing both begin with a layout pass, so they work on
 * rectangles for the current screen. The button under each press is kept between frames and
 * compared with the one under the release.
 */
#include "ui/UI.h"

#include <algorithm>
#include <unordered_map>

#include "core/SceneObject.h"
#include "core/Screen.h"
#include "input/Input.h"
#include "input/Touches.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Graphic.h"
#include "ui/RectTransform.h"

namespace eng {

namespace {

struct PressState {
    // The button each finger went down on, released over the same button it clicks.
    std::unordered_map<int, Ref<Button>> fingers;
    // Used only while the mouse does not act as a finger.
    Ref<Button> mouse;
};

PressState& Presses() {
    static PressState state;
    return state;
}

// Adds a parent before its children, so children draw over it and later siblings over earlier
// ones. An inactive object drops its whole branch.
void Collect(SceneObject& object, std::vector<SceneObject*>& out) {
    if (!object.ActiveInHierarchy()) return;
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) {
        SceneObject& c = child->GetSceneObject();
        // A canvas inside a canvas is a root of its own, drawn in its own turn.
        if (c.GetComponent<Canvas>()) continue;
        Collect(c, out);
    }
}

bool InsideAnotherCanvas(const Canvas& canvas) {
    for (const Transform* t = canvas.GetTransform().Parent(); t; t = t->Parent())
        if (t->GetSceneObject().GetComponent<Canvas>()) return true;
    return false;
}

// The widgets below a canvas whose scale changed: their parents grew by `factor`, and so does what each was last
// laid out for.
void ScaleLaidOutFor(SceneObject& root, float factor) {
    // Inactive objects are scaled as well, though LayoutTree skips them, so they match when they
    // are shown later. A widget not yet laid out holds zero, which stays zero.
    std::vector<SceneObject*> pending{&root};
    while (!pending.empty()) {
        SceneObject* object = pending.back();
        pending.pop_back();
        if (object->GetComponent<Canvas>()) continue;
        if (auto* rect = object->GetComponent<RectTransform>()) rect->ScaleLaidOutFor(factor);
        for (Transform* child : object->GetTransform().Children())
            pending.push_back(&child->GetSceneObject());
    }
}

void LayoutTree(SceneObject& object, const Rect& parent, Vector2 parentSizeBefore, const Vector2* parentPivot) {
    // A skipped inactive branch keeps its old laid-out size, so it catches up on the change once
    // it is active.
    if (!object.ActiveInHierarchy() || object.GetComponent<Canvas>()) return;
    // An object without a RectTransform hands its own parent's rectangle, earlier size and pivot
    // straight on to its children.
    const Rect* childParent = &parent;
    Vector2 childBefore = parentSizeBefore;
    const Vector2* childPivot = parentPivot;
    Rect own;
    if (auto* rect = object.GetComponent<RectTransform>()) {
        // Must be read before Layout, which may resize a stretched widget: the children were
        // placed against the old size.
        Vector2 sizeBefore = rect->ScreenRect().Size();
        rect->Layout(parent, parentSizeBefore, parentPivot);
        own = rect->ScreenRect();
        childParent = &own;
        childBefore = sizeBefore;
        childPivot = &rect->pivot;
    }
    for (Transform* child : object.GetTransform().Children())
        LayoutTree(child->GetSceneObject(), *childParent, childBefore, childPivot);
}

// Clicks only if the topmost button at the release point is the one pressed. A finger may slide
// off and come back; a null reference does nothing.
void Release(Ref<Button> pressed, Vector2 point) {
    Button* button = pressed.Get();
    if (button && UI::HitTest(point) == button) button->Click();
}

} // namespace

std::vector<SceneObject*> UI::DrawOrder() {
    std::vector<SceneObject*> order;
    for (Canvas* canvas : Canvas::All()) {
        SceneObject& root = canvas->GetSceneObject();
        order.push_back(&root);
        for (Transform* child : root.GetTransform().Children()) {
            SceneObject& c = child->GetSceneObject();
            // Collect does not test the object it is given for a canvas, so the direct children
            // are tested here.
            if (!c.GetComponent<Canvas>()) Collect(c, order);
        }
    }
    return order;
}

Button* UI::HitTest(Vector2 point) {
    auto order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject& object = **it;
        auto* rect = object.GetComponent<RectTransform>();
        if (!rect || !rect->ScreenRect().Contains(point)) continue;
        // The button is tested before the graphics of the same object, so a button's own
        // tap-catching image does not block it. With the button disabled, that image does stop the
        // tap.
        if (auto* button = object.GetComponent<Button>(); button && button->IsActiveAndEnabled()) return button;
        for (Graphic* graphic : object.GetComponents<Graphic>())
            if (graphic->raycastTarget && graphic->IsActiveAndEnabled()) return nullptr;
    }
    return nullptr;
}

void UI::Layout() {
    const Rect screen(0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    for (Canvas* canvas : Canvas::All()) {
        const bool designed = canvas->referenceSize.x > 0.0f && canvas->referenceSize.y > 0.0f;
        // A canvas laid out for a reference size counts in points; one inside another is scaled with it already.
        if (designed && !InsideAnotherCanvas(*canvas)) {
            // This has to precede LayoutTree: otherwise the parent's growth by the factor would
            // look like a resize and shift the widgets.
            const float factor = canvas->FollowPixelRatio(Screen::PixelRatio());
            if (factor != 1.0f)
                for (Transform* child : canvas->GetTransform().Children())
                    ScaleLaidOutFor(child->GetSceneObject(), factor);
        }
        // The size assumed for widgets without an earlier layout. A reference width of 1080 at
        // ratio 2 counts as 2160; without a reference size it is the screen itself, so the first
        // layout shifts no anchored widget directly under the canvas.
        const Vector2 before = designed ? canvas->referenceSize * canvas->AppliedPixelRatio() : screen.Size();
        for (Transform* child : canvas->GetTransform().Children())
            LayoutTree(child->GetSceneObject(), screen, before, nullptr);
    }
}

void UI::DispatchClicks() {
    Layout();
    auto& presses = Presses();
    const auto& fingers = Touches::List();
    // Presses are recorded before releases are handled, so a tap that goes down and up within one
    // frame still clicks.
    for (const Finger& f : fingers)
        if (f.wentDown) presses.fingers[f.id] = Ref<Button>(HitTest(f.downPosition));
    for (const Finger& f : fingers) {
        if (!f.wentUp) continue;
        auto it = presses.fingers.find(f.id);
        if (it == presses.fingers.end()) continue;
        Ref<Button> pressed = it->second;
        // Erased before Release, because click handlers run in there and no iterator into the map
        // may be in use if they reset the UI.
        presses.fingers.erase(it);
        Release(pressed, f.position);
    }
    // Forgets fingers that left the list without a release, so a later finger with the same id
    // cannot inherit their button.
    std::erase_if(presses.fingers, [&fingers](const auto& entry) {
        return std::none_of(fingers.begin(), fingers.end(), [&entry](const Finger& f) { return f.id == entry.first; });
    });

    // With the mouse acting as a finger its clicks already came through above.
    if (Touches::MouseAsFinger()) {
        // Drops a press begun before the mouse became a finger, so it cannot click later.
        presses.mouse.Reset();
        return;
    }
    if (Input::GetMouseButtonDown(MouseButton::Left)) presses.mouse = Ref<Button>(HitTest(Input::MousePosition()));
    if (Input::GetMouseButtonUp(MouseButton::Left)) {
        Ref<Button> pressed = presses.mouse;
        presses.mouse.Reset();
        Release(pressed, Input::MousePosition());
    }
}

void UI::Draw() {
    // Laid out again because the scene may have changed since the input phase.
    Layout();
    for (SceneObject* object : DrawOrder()) {
        auto* rect = object->GetComponent<RectTransform>();
        if (!rect) continue;
        const Rect screenRect = rect->ScreenRect();
        for (Graphic* graphic : object->GetComponents<Graphic>())
            if (graphic->IsActiveAndEnabled()) graphic->Draw(screenRect);
    }
}

void UI::Reset() {
    Presses() = PressState();
}

} // namespace eng
