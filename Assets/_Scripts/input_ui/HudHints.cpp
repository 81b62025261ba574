/*
 * Keeps the level label and the drag hint in step with the level's life. OnLevelInitialized reads
 * the new index, counts a finished loop and raises the label to its start-screen place;
 * OnLevelStarted lowers it and resets the idle and progress measures. OnUpdate works only while
 * _playing is set. The next-level button and the level's progress handler arrive as events that
 * just store values, which OnLevelInitialized and OnUpdate read later.
 */
#include "input_ui/HudHints.h"

#include <cmath>
#include <string>

#include "core/Time.h"
#include "data/SettingsStore.h"
#include "input_ui/Joystick.h"
#include "input_ui/UIManager.h"
#include "managers/Level.h"
#include "managers/LevelManager.h"

namespace Kestrum {

namespace {

constexpr const char* LoopsKey = "CatalogueLoops";

} // namespace

int HudHints::LevelNumber() const {
    Managers::LevelManager* catalogue = Managers::LevelManager::Instance();
    if (!catalogue) return 1;
    const int loops = eng::SettingsStore::Main().GetInt(LoopsKey, 0);
    // Widened to long long so the product cannot overflow an int before the range check. With 2
    // loops, 10 levels and index 3 the number is 2 * 10 + 3 + 1 = 24; a result outside 1 to
    // 1999999999 falls back to 1.
    const long long number = static_cast<long long>(loops) * catalogue->TotalLevelCount() + catalogue->Level() + 1;
    return number > 0 && number < 2000000000 ? static_cast<int>(number) : 1;
}

bool HudHints::HintShown() const {
    return hint && hint->ActiveSelf();
}

void HudHints::OnStart() {
    if (UIManager* ui = UIManager::Instance(); ui && ui->nextLevelButton && ui->nextLevelButton->button)
        ui->nextLevelButton->button->OnClick.Subscribe(this, &HudHints::NextRequested);
    if (finger) {
        _fingerHome = finger->LocalPosition();
        _fingerHomeKnown = true;
    }
    // If a level is already running, its hint and label place are kept, and an index already noted
    // in _lastSaved is not overwritten.
    if (!_playing) ShowHint(false);
    PlaceLevel(!_playing);
    if (Managers::LevelManager* catalogue = Managers::LevelManager::Instance(); catalogue && _lastSaved < 0)
        _lastSaved = catalogue->Level();
    ShowLevel();
}

void HudHints::OnLevelInitialized() {
    if (Managers::LevelManager* catalogue = Managers::LevelManager::Instance()) {
        const int saved = catalogue->Level();
        // A next-level request that comes back to a lower index has gone round the whole catalogue.
        if (_nextRequested && _lastSaved >= 0 && saved < _lastSaved) {
            // Needs both the button request and a strictly lower index: going from 9 to 0 adds a
            // loop, staying at 9 does not.
            eng::SettingsStore& settings = eng::SettingsStore::Main();
            settings.SetInt(LoopsKey, settings.GetInt(LoopsKey, 0) + 1);
        }
        _lastSaved = saved;
        eng::SceneObject* copy = catalogue->CurrentLevel();
        ::Level* level = copy ? copy->GetComponent<::Level>() : nullptr;
        ProgressHandler* progress = level ? level->progressHandler.Get() : nullptr;
        // Subscribes only when the handler differs from the last one, so a handler that is kept
        // between levels does not report each change twice.
        if (progress && progress != _progressHandler.Get()) {
            progress->OnProgressChanged.Subscribe(this, &HudHints::ProgressChanged);
            _progressHandler = eng::Ref<ProgressHandler>(progress);
        }
    }
    _nextRequested = false;
    _playing = false;
    _progress = 0.0f;
    ShowHint(false);
    ShowLevel();
    PlaceLevel(true);
}

void HudHints::ProgressChanged(float progress) {
    _progress = progress;
    // The first measurement during play is the baseline. If it is 0.12 and the tolerance 0.01,
    // progress up to 0.13 still counts as none.
    if (_playing && _startProgress < 0.0f) _startProgress = progress;
}

void HudHints::OnLevelStarted() {
    _playing = true;
    _idle = 0.0f;
    _progress = 0.0f;
    _startProgress = -1.0f;
    PlaceLevel(false);
    ShowHint(LevelNumber() == 1 && !_dragged);
}

void HudHints::OnLevelClosed() {
    _playing = false;
    ShowHint(false);
}

void HudHints::OnUpdate() {
    if (!_playing) return;
    const float dt = eng::Time::UnscaledDeltaTime();
    Joystick* joystick = Joystick::I();
    const bool touching = joystick && joystick->IsInputActive();
    if (touching) {
        _idle = 0.0f;
        if (joystick->CurrentInput().Magnitude() >= dragInput) {
            _dragged = true;
            ShowHint(false);
        }
    } else {
        _idle += dt;
        const bool noProgress = _startProgress < 0.0f || _progress <= _startProgress + progressTolerance;
        if (_idle >= idleSeconds && noProgress && !HintShown()) ShowHint(true);
    }
    if (HintShown() && finger && _fingerHomeKnown) {
        _clock += dt;
        // Slides out and back with a pause at each end, as a finger dragging would.
        const float swing = std::sin(_clock * 3.14159265f * 0.8f);
        // The sine runs at 0.8 pi radians per second, a 2.5 second cycle: with fingerSwing 70 the
        // offset is +70 at 0.625 s and -70 at 1.875 s. Starting from the stored home each frame
        // keeps the offsets from adding up.
        finger->SetLocalPosition(_fingerHome + eng::Vector3(fingerSwing * swing, 0.0f, 0.0f));
    }
}

void HudHints::ShowHint(bool show) {
    if (!hint) return;
    // The swing restarts from the finger's home only when the hint goes from hidden to shown.
    if (show && !hint->ActiveSelf()) _clock = 0.0f;
    hint->SetActive(show);
}

void HudHints::ShowLevel() {
    if (levelText) levelText->text = "LEVEL " + std::to_string(LevelNumber());
}

void HudHints::PlaceLevel(bool startScreen) {
    // The offset is added to or taken from the label's current place, so a repeated call for the
    // same state must return here or the label would drift.
    if (!levelText || startScreen == _levelRaised) return;
    // Moved in the canvas's own units, so the offset stays in points whatever the canvas's scale, and the label
    // keeps following its anchor when the screen changes size in between.
    eng::Transform& label = levelText->GetTransform();
    const eng::Vector3 offset(startScreenOffset.x, startScreenOffset.y, 0.0f);
    label.SetLocalPosition(startScreen ? label.LocalPosition() + offset : label.LocalPosition() - offset);
    _levelRaised = startScreen;
}

void HudHints::Reflect(eng::TypeBuilder<HudHints>& type) {
    type.Field("levelText", &HudHints::levelText)
        .Field("startScreenOffset", &HudHints::startScreenOffset)
        .Field("hint", &HudHints::hint)
        .Field("finger", &HudHints::finger)
        .Field("idleSeconds", &HudHints::idleSeconds)
        .Field("progressTolerance", &HudHints::progressTolerance)
        .Field("dragInput", &HudHints::dragInput)
        .Field("fingerSwing", &HudHints::fingerSwing);
}

} // namespace Kestrum
