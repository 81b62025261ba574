#pragma once

#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/PlayerPreferences.h"
#include "core/SceneObject.h"
#include "data/TypeRegistry.h"
#include "math/Color.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace Kestrum {

/// The settings panel behind the gear button: sound, music and vibration on or off, kept across runs. While the
/// panel is open the game holds still (time scale 0) and takes it up again when it closes.
class SettingsPanel : public eng::Behaviour {
public:
    /// Opens and closes the panel.
    eng::Ref<eng::Button> gearButton;
    /// The panel (shown while open).
    eng::Ref<eng::SceneObject> panel;
    /// Closes the panel.
    eng::Ref<eng::Button> closeButton;
    /// The dimmed screen around the panel: it keeps taps from the game below, and a tap on it closes the panel.
    eng::Ref<eng::Button> backdropButton;
    eng::Ref<eng::Button> soundButton;
    eng::Ref<eng::Text> soundLabel;
    eng::Ref<eng::Button> musicButton;
    eng::Ref<eng::Text> musicLabel;
    eng::Ref<eng::Button> vibrationButton;
    eng::Ref<eng::Text> vibrationLabel;
    /// Colours of a switch's button while it is on and while it is off.
    eng::Color onColor = eng::Color(0.2f, 0.45f, 0.8f);
    eng::Color offColor = eng::Color(0.4f, 0.4f, 0.46f);

    /// Whether the panel is open.
    bool IsOpen() const { return _open; }
    /// Opens the panel (or closes it when open).
    void ToggleOpen();
    /// Opens or closes the panel.
    void SetOpen(bool open);

    void OnStart() override;
    void OnDisable() override;

    /// Registers the fields with the type registry.
    static void Reflect(eng::TypeBuilder<SettingsPanel>& type);

private:
    void ToggleSound() { Flip(_Core::PlayerPreferences::Switch::Sound); }
    void ToggleMusic() { Flip(_Core::PlayerPreferences::Switch::Music); }
    void ToggleVibration() { Flip(_Core::PlayerPreferences::Switch::Vibration); }
    void Close() { SetOpen(false); }
    void Flip(_Core::PlayerPreferences::Switch which);
    void ShowLabels();

    bool _open = false;
    float _heldTimeScale = 1.0f;
};

} // namespace Kestrum
