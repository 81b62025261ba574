#pragma once

#include <string_view>

namespace Kestrum::_Core {

/// The player's own switches, kept in the settings store across runs: sound effects, music and vibration, each on
/// unless switched off ("SoundOn", "MusicOn", "VibrationOn": 1 on, 0 off).
class PlayerPreferences {
public:
    /// One switch of the settings panel.
    enum class Switch { Sound, Music, Vibration };

    /// Whether the switch is on (on when never set).
    static bool IsOn(Switch which);
    /// Sets and saves the switch, then applies it (the mixer's groups follow at once).
    static void Set(Switch which, bool on);
    /// Flips the switch; returns its new state.
    static bool Toggle(Switch which);
    /// Mutes or unmutes the mixer's groups as the switches say.
    static void Apply();
    /// The settings key of a switch.
    static std::string_view Key(Switch which);
};

} // namespace Kestrum::_Core
