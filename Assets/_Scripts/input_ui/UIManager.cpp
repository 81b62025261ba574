/*
 * Passes show, hide and fade requests on to the handlers set in the scene. Button requests end in
 * EnableButton and fade requests in Fade, and both ask Present first, so an unset reference costs
 * a single warning and the game carries on.
 */
#include "input_ui/UIManager.h"

#include <stdexcept>
#include <string>

#include "core/Log.h"

namespace Kestrum {

bool UIManager::Present(bool set, Missing field, const char* name) {
    if (set) return true;
    // Once per field: the HUD is asked every level, and one line says all there is to say.
    const unsigned bit = 1u << static_cast<unsigned>(field);
    if (!(_warned & bit)) {
        _warned |= bit;
        eng::Log::Warning(eng::Format("{0} (Kestrum::UIManager).{1} is not set; what it does is left out",
                                      GetSceneObject().Path(), name));
    }
    return false;
}

void UIManager::EnableButton(eng::Ref<UIButtonHandler>& button, Missing field, const char* name, bool enable) {
    if (Present(static_cast<bool>(button), field, name)) button->Enable(enable);
}

void UIManager::HideAll() {
    EnableButton(startButton, Missing::StartButton, "startButton", false);
    EnableButton(nextLevelButton, Missing::NextLevelButton, "nextLevelButton", false);
}

void UIManager::Show(UIELement uIElement) {
    HandleEnableCommand(uIElement, true);
}

void UIManager::Hide(UIELement uIElement) {
    HandleEnableCommand(uIElement, false);
}

// The fade value is how far the screen is covered: 0 is clear, 1 is covered.
void UIManager::StartFadeOut(float duration, FadeHandler::FadeCompletedHandler callback) {
    Fade(0.0f, 1.0f, duration, std::move(callback));
}

void UIManager::StartFadeIn(float duration, FadeHandler::FadeCompletedHandler callback) {
    Fade(1.0f, 0.0f, duration, std::move(callback));
}

void UIManager::Fade(float from, float to, float duration, FadeHandler::FadeCompletedHandler callback) {
    if (Present(static_cast<bool>(fadeHandler), Missing::FadeHandler, "fadeHandler")) {
        fadeHandler->StartFade(from, to, duration, std::move(callback));
        return;
    }
    // Without a fade there is nothing to wait for: what comes after it happens at once.
    if (callback) callback();
}

void UIManager::HandleEnableCommand(UIELement uIElement, bool enable) {
    switch (uIElement) {
    case UIELement::StartButton:
        EnableButton(startButton, Missing::StartButton, "startButton", enable);
        return;
    case UIELement::NextLevelButton:
        EnableButton(nextLevelButton, Missing::NextLevelButton, "nextLevelButton", enable);
        return;
    }
    // Reached only by a value cast from outside the enum, since both cases return.
    throw std::out_of_range("uIElement is out of range: " + std::to_string(static_cast<int>(uIElement)));
}

void UIManager::Reflect(eng::TypeBuilder<UIManager>& type) {
    type.Field("startButton", &UIManager::startButton)
        .Field("nextLevelButton", &UIManager::nextLevelButton)
        .Field("fadeHandler", &UIManager::fadeHandler);
}

} // namespace Kestrum
