/*
 * Keeps the settings store as the single source of truth: IsOn reads it, treating a missing key as
 * on, and Apply reads it again to set the mixer's mutes.
 */
#include "core/PlayerPreferences.h"

#include "audio/Audio.h"
#include "data/SettingsStore.h"

namespace Kestrum::_Core {

std::string_view PlayerPreferences::Key(Switch which) {
    switch (which) {
    case Switch::Sound:
        return "SoundOn";
    case Switch::Music:
        return "MusicOn";
    case Switch::Vibration:
        return "VibrationOn";
    }
    return "SoundOn";
}

bool PlayerPreferences::IsOn(Switch which) {
    return eng::SettingsStore::Main().GetInt(Key(which), 1) != 0;
}

void PlayerPreferences::Set(Switch which, bool on) {
    eng::SettingsStore::Main().SetInt(Key(which), on ? 1 : 0);
    // Must follow the write, because Apply takes its state from the store, not from the argument.
    Apply();
}

bool PlayerPreferences::Toggle(Switch which) {
    const bool on = !IsOn(which);
    Set(which, on);
    return on;
}

void PlayerPreferences::Apply() {
    eng::Mixer& mixer = eng::Audio::MainMixer();
    mixer.SetGroupMuted(eng::SoundGroup::Sound, !IsOn(Switch::Sound));
    // Vibration has no mixer group, so its switch takes effect only where IsOn is asked.
    mixer.SetGroupMuted(eng::SoundGroup::Music, !IsOn(Switch::Music));
}

} // namespace Kestrum::_Core
