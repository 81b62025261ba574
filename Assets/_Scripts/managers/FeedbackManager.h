#pragma once

#include <vector>

#include "audio/AudioClip.h"
#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "framework/VantoBehaviour.h"
#include "surface/ProgressHandler.h"
#include "ui/Button.h"

namespace Managers {

/// What the player hears and feels: a tap on every listed button, the paint loop between paint started and paint
/// ended (held over short gaps), a chime when the next-level button comes up, the level-complete sound and a strong
/// pulse at the next-level request, the fade's whoosh when a swap brings the new level in, and a music loop per level
/// group. While painting a light vibration pulse goes out at most once per `paintPulseInterval`. Everything follows the
/// player's switches.
class FeedbackManager : public Vanto::VantoBehaviour {
public:
    /// Buttons that click when tapped.
    std::vector<eng::Ref<eng::Button>> tapButtons;
    eng::Ref<eng::AudioClip> tapSound;
    eng::Ref<eng::AudioClip> paintLoop;
    eng::Ref<eng::AudioClip> readySound;
    eng::Ref<eng::AudioClip> completeSound;
    eng::Ref<eng::AudioClip> fadeSound;
    /// One loop per level group, in the catalogue's order; a group past the list plays the last one.
    std::vector<eng::Ref<eng::AudioClip>> music;
    float paintVolume = 0.5f;
    float musicVolume = 0.45f;
    /// Real seconds the paint loop goes on after the last measurement that showed painting: a measure may report
    /// no painting on single steps between two that do, and the loop should not stutter with them.
    float paintHoldSeconds = 0.3f;
    /// Least real time between two vibration pulses while painting, in seconds.
    float paintPulseInterval = 0.25f;
    /// Length of the painting pulse and of the level-complete pulse, in milliseconds.
    int paintPulseMilliseconds = 12;
    int completePulseMilliseconds = 70;

    /// Voice id of the paint loop while it plays, else 0.
    int PaintVoice() const { return _paintVoice; }
    /// Voice id of the music playing, else 0.
    int MusicVoice() const { return _musicVoice; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnLevelInitialized() override;
    void OnLevelClosed() override;

    /// The level's been completed (the next-level request): the sound and the strong pulse, once per level.
    void LevelCompleted();

    /// Registers the fields with the type registry.
    static void Reflect(eng::TypeBuilder<FeedbackManager>& type);

private:
    void Tap();
    void PaintStarted();
    void ProgressChanged(float progress);
    void StopPaintLoop();
    void PlayGroupMusic();

    eng::Ref<Kestrum::ProgressHandler> _progress;
    int _paintVoice = 0;
    int _musicVoice = 0;
    const eng::AudioClip* _musicClip = nullptr;
    bool _readyPlayed = false;
    bool _completed = false;
    double _lastPulse = -1.0e9;
    double _lastPaint = -1.0e9;
};

} // namespace Managers
