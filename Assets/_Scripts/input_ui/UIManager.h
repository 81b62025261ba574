#pragma once

#include "core/Object.h"
#include "data/TypeRegistry.h"
#include "framework/SingletonBehaviour.h"
#include "input_ui/FadeHandler.h"
#include "input_ui/UIButtonHandler.h"
#include "input_ui/UIELement.h"

namespace Kestrum {

/// The HUD: shows and hides the start and next-level buttons and forwards fade requests to the screen fade. A
/// reference that is not set is warned about once and what it would do is left out (a fade without its handler
/// calls its callback at once).
class UIManager : public Vanto::SingletonBehaviour<UIManager> {
public:
    /// The start button.
    eng::Ref<UIButtonHandler> startButton;
    /// The next-level button.
    eng::Ref<UIButtonHandler> nextLevelButton;
    /// The screen fade (the same one FadeHandler::I() gives).
    eng::Ref<FadeHandler> fadeHandler;

    /// Hides both buttons.
    void HideAll();
    /// Shows one element; throws std::out_of_range for a value outside UIELement.
    void Show(UIELement uIElement);
    /// Hides one element; throws std::out_of_range for a value outside UIELement.
    void Hide(UIELement uIElement);
    /// Fades from clear to covered over `duration` real seconds, then calls `callback` if given.
    void StartFadeOut(float duration, FadeHandler::FadeCompletedHandler callback = {});
    /// Fades from covered to clear over `duration` real seconds, then calls `callback` if given.
    void StartFadeIn(float duration, FadeHandler::FadeCompletedHandler callback = {});

    /// Registers the fields with the type registry.
    static void Reflect(eng::TypeBuilder<UIManager>& type);

private:
    enum class Missing { StartButton, NextLevelButton, FadeHandler };

    void HandleEnableCommand(UIELement uIElement, bool enable);
    bool Present(bool set, Missing field, const char* name);
    void EnableButton(eng::Ref<UIButtonHandler>& button, Missing field, const char* name, bool enable);
    void Fade(float from, float to, float duration, FadeHandler::FadeCompletedHandler callback);

    unsigned _warned = 0;
};

} // namespace Kestrum
