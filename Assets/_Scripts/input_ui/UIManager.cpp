#include "input_ui/UIManager.h"

#include <stdexcept>
#include <string>

namespace Kestrum {

void UIManager::HideAll() {
    startButton->Enable(false);
    nextLevelButton->Enable(false);
}

void UIManager::Show(UIELement uIElement) {
    HandleEnableCommand(uIElement, true);
}

void UIManager::Hide(UIELement uIElement) {
    HandleEnableCommand(uIElement, false);
}

void UIManager::StartFadeOut(float duration, FadeHandler::FadeCompletedHandler callback) {
    fadeHandler->StartFade(0.0f, 1.0f, duration, std::move(callback));
}

void UIManager::StartFadeIn(float duration, FadeHandler::FadeCompletedHandler callback) {
    fadeHandler->StartFade(1.0f, 0.0f, duration, std::move(callback));
}

void UIManager::HandleEnableCommand(UIELement uIElement, bool enable) {
    switch (uIElement) {
    case UIELement::StartButton:
        startButton->Enable(enable);
        return;
    case UIELement::NextLevelButton:
        nextLevelButton->Enable(enable);
        return;
    }
    throw std::out_of_range("uIElement is out of range: " + std::to_string(static_cast<int>(uIElement)));
}

void UIManager::Reflect(eng::TypeBuilder<UIManager>& type) {
    type.Field("startButton", &UIManager::startButton)
        .Field("nextLevelButton", &UIManager::nextLevelButton)
        .Field("fadeHandler", &UIManager::fadeHandler);
}

} // namespace Kestrum
