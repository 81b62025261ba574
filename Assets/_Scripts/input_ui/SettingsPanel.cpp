/*
 * Turns clicks on the gear, close, backdrop and switch buttons into panel state and preference
 * changes. Opening and closing both go through SetOpen, which freezes and restores the global time
 * scale, and the switch buttons go through Flip. The switch states are not stored here: ShowLabels
 * reads them back from PlayerPreferences each time.
 */
#include "input_ui/SettingsPanel.h"

#include "core/SceneObject.h"
#include "core/Time.h"
#include "ui/Image.h"

namespace Kestrum {

namespace {

using Switch = _Core::PlayerPreferences::Switch;

// Label and button are handled separately, so a switch with only one of them set still shows its
// state there.
void Show(const eng::Ref<eng::Button>& button, const eng::Ref<eng::Text>& label, const char* name, Switch which,
          const SettingsPanel& panel) {
    const bool on = _Core::PlayerPreferences::IsOn(which);
    if (label) label->text = std::string(name) + (on ? ": ON" : ": OFF");
    if (auto* image = button ? button->GetSceneObject().GetComponent<eng::Image>() : nullptr)
        image->color = on ? panel.onColor : panel.offColor;
}

} // namespace

void SettingsPanel::OnStart() {
    _Core::PlayerPreferences::Apply();
    if (gearButton) gearButton->OnClick.Subscribe(this, &SettingsPanel::ToggleOpen);
    if (closeButton) closeButton->OnClick.Subscribe(this, &SettingsPanel::Close);
    if (backdropButton) backdropButton->OnClick.Subscribe(this, &SettingsPanel::Close);
    if (soundButton) soundButton->OnClick.Subscribe(this, &SettingsPanel::ToggleSound);
    if (musicButton) musicButton->OnClick.Subscribe(this, &SettingsPanel::ToggleMusic);
    if (vibrationButton) vibrationButton->OnClick.Subscribe(this, &SettingsPanel::ToggleVibration);
    // Hidden directly, because SetOpen(false) would return early while _open is still false.
    if (panel) panel->SetActive(false);
    ShowLabels();
}

void SettingsPanel::OnDisable() {
    // A panel that goes away open must not leave the game frozen.
    SetOpen(false);
}

void SettingsPanel::ToggleOpen() {
    SetOpen(!_open);
}

void SettingsPanel::SetOpen(bool open) {
    // OnDisable also calls this on a closed panel, and without the check that would overwrite the
    // current time scale with an old one. A second open would store 0 as the held scale, and
    // closing would then leave the game frozen.
    if (open == _open) return;
    _open = open;
    // Time stands still rather than input being switched off: a touch that is under way still ends as the
    // joystick expects, so nothing drives on by itself when the panel closes.
    if (open) {
        // Read before the scale is zeroed: a game running at 0.5 is held at 0 and goes back to 0.5
        // on closing.
        _heldTimeScale = eng::Time::TimeScale();
        eng::Time::SetTimeScale(0.0f);
    } else {
        eng::Time::SetTimeScale(_heldTimeScale);
    }
    ShowLabels();
    if (panel) panel->SetActive(open);
}

void SettingsPanel::Flip(Switch which) {
    _Core::PlayerPreferences::Toggle(which);
    // Must follow the toggle, as the labels show what the preferences hold at this moment.
    ShowLabels();
}

void SettingsPanel::ShowLabels() {
    Show(soundButton, soundLabel, "SOUND", Switch::Sound, *this);
    Show(musicButton, musicLabel, "MUSIC", Switch::Music, *this);
    Show(vibrationButton, vibrationLabel, "VIBRATION", Switch::Vibration, *this);
}

void SettingsPanel::Reflect(eng::TypeBuilder<SettingsPanel>& type) {
    type.Field("gearButton", &SettingsPanel::gearButton)
        .Field("panel", &SettingsPanel::panel)
        .Field("closeButton", &SettingsPanel::closeButton)
        .Field("backdropButton", &SettingsPanel::backdropButton)
        .Field("soundButton", &SettingsPanel::soundButton)
        .Field("soundLabel", &SettingsPanel::soundLabel)
        .Field("musicButton", &SettingsPanel::musicButton)
        .Field("musicLabel", &SettingsPanel::musicLabel)
        .Field("vibrationButton", &SettingsPanel::vibrationButton)
        .Field("vibrationLabel", &SettingsPanel::vibrationLabel)
        .Field("onColor", &SettingsPanel::onColor)
        .Field("offColor", &SettingsPanel::offColor);
}

} // namespace Kestrum
