#include "managers/FeedbackManager.h"

#include <algorithm>

#include "audio/Audio.h"
#include "core/PlayerPreferences.h"
#include "core/SceneObject.h"
#include "core/Time.h"
#include "input_ui/UIManager.h"
#include "managers/GameManager.h"
#include "managers/Level.h"
#include "managers/LevelManager.h"
#include "platform/Vibration.h"

namespace Managers {

namespace {

using Kestrum::_Core::PlayerPreferences;

bool VibrationOn() {
    return PlayerPreferences::IsOn(PlayerPreferences::Switch::Vibration);
}

// The level being played: the one placed in the scene for testing, else the catalogue's copy.
::Level* PlayedLevel() {
    if (GameManager* game = GameManager::Instance(); game && game->level && game->level->Validate())
        return game->level.Get();
    LevelManager* catalogue = LevelManager::Instance();
    eng::SceneObject* copy = catalogue ? catalogue->CurrentLevel() : nullptr;
    return copy ? copy->GetComponent<::Level>() : nullptr;
}

// The catalogue group the index lies in (0 without a catalogue).
int GroupOf(const LevelManager& catalogue, int index) {
    int first = 0;
    for (size_t g = 0; g < catalogue.levelGroups.size(); ++g) {
        first += static_cast<int>(catalogue.levelGroups[g].levels.size());
        if (index < first) return static_cast<int>(g);
    }
    return 0;
}

} // namespace

void FeedbackManager::OnStart() {
    PlayerPreferences::Apply();
    for (const auto& button : tapButtons)
        if (button) button->OnClick.Subscribe(this, &FeedbackManager::Tap);
    if (Kestrum::UIManager* ui = Kestrum::UIManager::Instance();
        ui && ui->nextLevelButton && ui->nextLevelButton->button)
        ui->nextLevelButton->button->OnClick.Subscribe(this, &FeedbackManager::LevelCompleted);
    // The game manager's first frame may have set the level up before this one started.
    if (!_progress) OnLevelInitialized();
}

void FeedbackManager::OnDestroy() {
    StopPaintLoop();
    eng::Audio::Stop(_musicVoice, 0.3f);
    _musicVoice = 0;
}

void FeedbackManager::OnLevelInitialized() {
    StopPaintLoop();
    _readyPlayed = false;
    _completed = false;
    ::Level* level = PlayedLevel();
    Kestrum::ProgressHandler* progress = level ? level->progressHandler.Get() : nullptr;
    if (progress && progress != _progress.Get()) {
        // The subscriptions go with the level copy.
        progress->OnPaintStarted.Subscribe(this, &FeedbackManager::PaintStarted);
        progress->OnProgressChanged.Subscribe(this, &FeedbackManager::ProgressChanged);
        _progress = eng::Ref<Kestrum::ProgressHandler>(progress);
    }
    PlayGroupMusic();
}

void FeedbackManager::OnLevelClosed() {
    StopPaintLoop();
    eng::Audio::PlayOneShot(fadeSound, eng::SoundGroup::Sound, 0.6f);
}

void FeedbackManager::LevelCompleted() {
    // The button stays clickable while the screen fades out; the level is completed once.
    if (_completed) return;
    _completed = true;
    StopPaintLoop();
    eng::Audio::PlayOneShot(completeSound);
    if (VibrationOn()) eng::Vibration::Pulse(completePulseMilliseconds);
}

void FeedbackManager::Tap() {
    eng::Audio::PlayOneShot(tapSound, eng::SoundGroup::Sound, 0.8f);
}

// Paint ended needs no handler: the loop stops in the every-frame hook once no painting has been reported for
// the hold time.
void FeedbackManager::PaintStarted() {
    _lastPaint = eng::Time::UnscaledTime();
    if (_paintVoice != 0 && eng::Audio::MainMixer().IsPlaying(_paintVoice)) return;
    _paintVoice = eng::Audio::PlayLoop(paintLoop, eng::SoundGroup::Sound, paintVolume, 0.08f);
}

void FeedbackManager::StopPaintLoop() {
    eng::Audio::Stop(_paintVoice, 0.12f);
    _paintVoice = 0;
}

void FeedbackManager::ProgressChanged(float progress) {
    // The same threshold that brings the next-level button up.
    if (progress >= GameManager::ReadyProgress && !_readyPlayed) {
        _readyPlayed = true;
        eng::Audio::PlayOneShot(readySound);
    }
}

void FeedbackManager::OnUpdate() {
    if (_paintVoice == 0) return;
    const double now = eng::Time::UnscaledTime();
    if (now - _lastPaint > static_cast<double>(paintHoldSeconds)) {
        StopPaintLoop();
        return;
    }
    if (!VibrationOn() || now - _lastPulse < static_cast<double>(paintPulseInterval)) return;
    _lastPulse = now;
    eng::Vibration::Pulse(paintPulseMilliseconds);
}

void FeedbackManager::PlayGroupMusic() {
    LevelManager* catalogue = LevelManager::Instance();
    if (music.empty()) return;
    const int group = catalogue ? GroupOf(*catalogue, catalogue->CurrentLevelIndex()) : 0;
    const eng::AudioClip* clip = music[static_cast<size_t>(std::min(group, static_cast<int>(music.size()) - 1))].Get();
    if (clip == _musicClip && eng::Audio::MainMixer().IsPlaying(_musicVoice)) return;
    // A new group's loop comes in over the old one's going.
    eng::Audio::Stop(_musicVoice, 0.8f);
    _musicClip = clip;
    _musicVoice = eng::Audio::MainMixer().Play(clip, eng::SoundGroup::Music, musicVolume, true, 0.8f);
}

void FeedbackManager::Reflect(eng::TypeBuilder<FeedbackManager>& type) {
    type.Field("tapButtons", &FeedbackManager::tapButtons)
        .Field("tapSound", &FeedbackManager::tapSound)
        .Field("paintLoop", &FeedbackManager::paintLoop)
        .Field("readySound", &FeedbackManager::readySound)
        .Field("completeSound", &FeedbackManager::completeSound)
        .Field("fadeSound", &FeedbackManager::fadeSound)
        .Field("music", &FeedbackManager::music)
        .Field("paintVolume", &FeedbackManager::paintVolume)
        .Field("musicVolume", &FeedbackManager::musicVolume)
        .Field("paintHoldSeconds", &FeedbackManager::paintHoldSeconds)
        .Field("paintPulseInterval", &FeedbackManager::paintPulseInterval)
        .Field("paintPulseMilliseconds", &FeedbackManager::paintPulseMilliseconds)
        .Field("completePulseMilliseconds", &FeedbackManager::completePulseMilliseconds);
}

} // namespace Managers
