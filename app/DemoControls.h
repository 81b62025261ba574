#pragma once

#include "core/Behaviour.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace app {

/// Demo component: each click of its button fills the bar a tenth more (starting again after full) and the
/// label shows the share, so the render demo shows the overlay reacting to real input.
class DemoControls : public eng::Behaviour {
public:
    /// The button that is clicked.
    eng::Ref<eng::Button> button;
    /// The filled image that shows the share.
    eng::Ref<eng::Image> bar;
    /// The text that shows the share in whole percent (optional).
    eng::Ref<eng::Text> label;

    void OnStart() override;
    void OnDestroy() override;

    /// Registers the component type ("Demo::DemoControls"); safe to call again.
    static void Register();
    static void Reflect(eng::TypeBuilder<DemoControls>& type);

private:
    void Clicked();
    void ShowShare();
    bool _subscribed = false;
};

} // namespace app
