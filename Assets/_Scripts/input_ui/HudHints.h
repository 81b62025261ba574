#pragma once

#include "core/Object.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"
#include "framework/VantoBehaviour.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "surface/ProgressHandler.h"
#include "ui/Text.h"

namespace Kestrum {

/// The HUD's guidance: the level number ("LEVEL 3", counting on over the catalogue's repeats: the saved index plus
/// the finished loops, kept as "CatalogueLoops"), and a "hold and drag" hint with a finger sliding to and fro,
/// shown on the first level until the player first drags, and again whenever the player has done nothing for
/// `idleSeconds` while the level has not moved on from where it started (0 % of the player's own work: a measure
/// may start above 0, the tools at rest already covering part of the job under the character).
class HudHints : public Vanto::VantoBehaviour {
public:
    /// The level label.
    eng::Ref<eng::Text> levelText;
    /// Where the level label stands on the start screen, in points from where the scene places it for play (the
    /// progress bar is hidden before PLAY, so the label can move up into the bar's row and leave room below it).
    eng::Vector2 startScreenOffset;
    /// The hint (shown and hidden).
    eng::Ref<eng::SceneObject> hint;
    /// The hint's finger, slid to and fro around its place while the hint shows.
    eng::Ref<eng::Transform> finger;
    /// Seconds without a touch at 0 % before the hint comes back.
    float idleSeconds = 4.0f;
    /// Progress gained since the level started that still counts as none.
    float progressTolerance = 0.01f;
    /// Joystick input (0 … 1) that counts as a drag.
    float dragInput = 0.35f;
    /// How far the finger slides each way, in points.
    float fingerSwing = 70.0f;

    /// The number the label shows: 1 for the catalogue's first level on the first time round.
    int LevelNumber() const;
    /// Whether the hint shows.
    bool HintShown() const;
    /// Whether the player has dragged since the run started.
    bool Dragged() const { return _dragged; }

    void OnStart() override;
    void OnUpdate() override;
    void OnLevelInitialized() override;
    void OnLevelStarted() override;
    void OnLevelClosed() override;

    /// Registers the fields with the type registry.
    static void Reflect(eng::TypeBuilder<HudHints>& type);

private:
    void NextRequested() { _nextRequested = true; }
    void ProgressChanged(float progress);
    void ShowHint(bool show);
    void ShowLevel();
    // Moves the level label to its start-screen place or back to its place for play.
    void PlaceLevel(bool startScreen);

    eng::Ref<ProgressHandler> _progressHandler;
    eng::Vector3 _fingerHome;
    bool _fingerHomeKnown = false;
    // Whether the level label stands at its start-screen place (moved by `startScreenOffset`).
    bool _levelRaised = false;
    bool _playing = false;
    bool _dragged = false;
    bool _nextRequested = false;
    int _lastSaved = -1;
    float _idle = 0.0f;
    float _progress = 0.0f;
    // The level's first measurement after it started (negative until it comes).
    float _startProgress = -1.0f;
    float _clock = 0.0f;
};

} // namespace Kestrum
