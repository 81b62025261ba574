#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "input_ui/ConfettiPiece.h"
#include "input_ui/FadeHandler.h"
#include "input_ui/HudHints.h"
#include "input_ui/InputManager.h"
#include "input_ui/Joystick.h"
#include "input_ui/LevelReward.h"
#include "input_ui/SettingsPanel.h"
#include "input_ui/UIButtonHandler.h"
#include "input_ui/UIHandler.h"
#include "input_ui/UIManager.h"

namespace Vanto {

void RegisterInputUiTypes() {
    eng::TypeRegistry::Register<Kestrum::_Core::InputManager>("Kestrum::_Core::InputManager");
    eng::TypeRegistry::Register<Kestrum::Joystick>("Kestrum::Joystick");
    eng::TypeRegistry::Register<FadeHandler>("FadeHandler");
    // The base before the button handler, which takes over its field.
    eng::TypeRegistry::Register<Kestrum::UIHandler>("Kestrum::UIHandler");
    eng::TypeRegistry::Register<Kestrum::UIButtonHandler>("Kestrum::UIButtonHandler");
    eng::TypeRegistry::Register<Kestrum::UIManager>("Kestrum::UIManager");
    eng::TypeRegistry::Register<Kestrum::ConfettiPiece>("Kestrum::ConfettiPiece");
    eng::TypeRegistry::Register<Kestrum::LevelReward>("Kestrum::LevelReward");
    eng::TypeRegistry::Register<Kestrum::SettingsPanel>("Kestrum::SettingsPanel");
    eng::TypeRegistry::Register<Kestrum::HudHints>("Kestrum::HudHints");
}

} // namespace Vanto
