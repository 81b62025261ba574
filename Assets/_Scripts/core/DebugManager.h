#pragma once

#include "data/TypeRegistry.h"
#include "framework/Singleton.h"
#include "input/KeyCode.h"

namespace Kestrum::_Core {

/// Developer shortcuts read every frame: quit, the debug-mode toggle (Left Control with the editor-mode key in
/// the same frame), and, in debug mode only, invincibility, level restart, restart of the game, next and
/// previous level.
class DebugManager : public Kestrum::_Core::Helpers::Singleton<DebugManager> {
public:
    /// While true, losing is ignored.
    bool invincible = false;

    /// Reads the keys, then, in debug mode, shows the "DEBUG" tag in the lower left corner for this frame.
    void OnUpdate() override;

    /// Whether the shortcuts other than quit and the toggle are live.
    bool IsDebugMode() const { return isDebugMode; }

    static void Reflect(eng::TypeBuilder<DebugManager>& type);

private:
    void HandleInput();

    eng::KeyCode editorModeKey = eng::KeyCode::F1;
    eng::KeyCode invincibilityKey = eng::KeyCode::F2;
    eng::KeyCode restartLevelKey = eng::KeyCode::F4;
    eng::KeyCode restartGameKey = eng::KeyCode::F5;
    eng::KeyCode exitKey = eng::KeyCode::F12;
    eng::KeyCode nextLevelKey = eng::KeyCode::KeypadPlus;
    eng::KeyCode previousLevelKey = eng::KeyCode::KeypadMinus;
    bool isDebugMode = true;
};

} // namespace Kestrum::_Core
