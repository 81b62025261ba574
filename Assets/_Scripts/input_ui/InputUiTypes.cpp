#include "GameTypes.h"
#include "data/TypeRegistry.h"
#include "input_ui/FadeHandler.h"
#include "input_ui/InputManager.h"
#include "input_ui/Joystick.h"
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
}

} // namespace Vanto
