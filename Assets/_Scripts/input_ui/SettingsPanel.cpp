#include "input_ui/SettingsPanel.h"

#include "core/Time.h"

namespace Kestrum {

namespace {

using Switch = _Core::PlayerPreferences::Switch;

void Label(const eng::Ref<eng::Text>& label, const char* name, Switch which) {
    if (label) label->text = std::string(name) + (_Core::PlayerPreferences::IsOn(which) ? ": ON" : ": OFF");
}

} // namespace

void SettingsPanel::OnStart() {
    _Core::PlayerPreferences::Apply();
    if (gearButton) gearButton->OnClick.Subscribe(this, &SettingsPanel::ToggleOpen);
    if (closeButton) closeButton->OnClick.Subscribe(this, &SettingsPanel::Close);
    if (soundButton) soundButton->OnClick.Subscribe(this, &SettingsPanel::ToggleSound);
    if (musicButton) musicButton->OnClick.Subscribe(this, &SettingsPanel::ToggleMusic);
    if (vibrationButton) vibrationButton->OnClick.Subscribe(this, &SettingsPanel::ToggleVibration);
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
    if (open == _open) return;
    _open = open;
    // Time stands still rather than input being switched off: a touch that is under way still ends as the
    // joystick expects, so nothing drives on by itself when the panel closes.
    if (open) {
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
    ShowLabels();
}

void SettingsPanel::ShowLabels() {
    Label(soundLabel, "SOUND", Switch::Sound);
    Label(musicLabel, "MUSIC", Switch::Music);
    Label(vibrationLabel, "VIBRATION", Switch::Vibration);
}

void SettingsPanel::Reflect(eng::TypeBuilder<SettingsPanel>& type) {
    type.Field("gearButton", &SettingsPanel::gearButton)
        .Field("panel", &SettingsPanel::panel)
        .Field("closeButton", &SettingsPanel::closeButton)
        .Field("soundButton", &SettingsPanel::soundButton)
        .Field("soundLabel", &SettingsPanel::soundLabel)
        .Field("musicButton", &SettingsPanel::musicButton)
        .Field("musicLabel", &SettingsPanel::musicLabel)
        .Field("vibrationButton", &SettingsPanel::vibrationButton)
        .Field("vibrationLabel", &SettingsPanel::vibrationLabel);
}

} // namespace Kestrum
