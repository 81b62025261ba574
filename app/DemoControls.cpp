/*
 * Links a button to a bar: OnStart subscribes Clicked, each click moves the bar on and rewrites
 * the label, and OnDestroy takes the subscription back. The bar's own fill amount is the only
 * record of the share.
 */
#include "DemoControls.h"

#include <cmath>

#include "core/Log.h"
#include "data/TypeRegistry.h"

namespace app {

using namespace eng;

void DemoControls::Register() {
    TypeRegistry::Register<DemoControls>(
        "Demo::DemoControls",
        "Demo component: each click of its button fills the bar a tenth more and the label shows the share.");
}

void DemoControls::Reflect(TypeBuilder<DemoControls>& type) {
    type.Field("button", &DemoControls::button).Field("bar", &DemoControls::bar).Field("label", &DemoControls::label);
}

void DemoControls::OnStart() {
    if (!button || !bar) {
        Log::Warning(Format("DemoControls on '{0}': needs a button and a bar", GetSceneObject().Path()));
        return;
    }
    button->OnClick.Subscribe(this, &DemoControls::Clicked);
    _subscribed = true;
    ShowShare();
}

void DemoControls::OnDestroy() {
    // After an OnStart that gave up there is nothing to unsubscribe, and the button may be gone by
    // now.
    if (_subscribed && button) button->OnClick.Unsubscribe(this, &DemoControls::Clicked);
    _subscribed = false;
}

void DemoControls::Clicked() {
    if (!bar) return;
    // Whole tenths, so repeated clicks land on 1 exactly before wrapping to 0.
    const float tenths = std::round(bar->FillAmount() * 10.0f) + 1.0f;
    // From 0.3 tenths is 4 and the bar goes to 0.4; from 1 it is 11, which wraps to 0.
    bar->SetFillAmount(tenths > 10.0f ? 0.0f : tenths / 10.0f);
    ShowShare();
}

void DemoControls::ShowShare() {
    // Rounded rather than cut off, so a product just under 70 still shows 70.
    if (label && bar) label->text = Format("Fill {0} %", static_cast<int>(std::lround(bar->FillAmount() * 100.0f)));
}

} // namespace app
