/*
 * Enters the touch input, joystick, fade, HUD, confetti, reward, settings and hint classes in the
 * type registry. Each call ties a C++ type, given as the template argument, to a name string and a
 * one-sentence description. The calls run in a fixed order, which matters where one class builds
 * on another.
 */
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

// A further type needs its header included above and its own Register call here, placed after the
// call for any base whose fields it takes over.
void RegisterInputUiTypes() {
    eng::TypeRegistry::Register<Kestrum::_Core::InputManager>(
        "Kestrum::_Core::InputManager",
        "One-finger touch input: raises touch down, held and up events for the first finger on the screen.");
    eng::TypeRegistry::Register<Kestrum::Joystick>("Kestrum::Joystick",
                                                   "A floating on-screen joystick: its base appears where the finger "
                                                   "goes down; its input is the knob's offset, at most 1.");
    // This class stands in the global namespace, so its name string has no prefix, unlike the
    // others here, which spell out their namespaces.
    eng::TypeRegistry::Register<FadeHandler>(
        "FadeHandler",
        "The full-screen fade: drives a screen-covering image's alpha along a curve over real time, then calls back.");
    // The base before the button handler, which takes over its field.
    eng::TypeRegistry::Register<Kestrum::UIHandler>("Kestrum::UIHandler",
                                                    "Wraps one HUD widget so it can be shown and hidden.");
    // Moving this above the UIHandler call would register the button handler before the base whose
    // field it takes over.
    eng::TypeRegistry::Register<Kestrum::UIButtonHandler>(
        "Kestrum::UIButtonHandler",
        "A HUD button: shown and hidden like any widget, with the button whose clicks the game listens to.");
    eng::TypeRegistry::Register<Kestrum::UIManager>(
        "Kestrum::UIManager",
        "The HUD: shows and hides the start and next-level buttons and forwards fade requests to the screen fade.");
    eng::TypeRegistry::Register<Kestrum::ConfettiPiece>(
        "Kestrum::ConfettiPiece", "One pooled piece of the level-complete confetti: falls, spins and fades, then goes "
                                  "back to its pool.");
    eng::TypeRegistry::Register<Kestrum::LevelReward>(
        "Kestrum::LevelReward", "The reward at the next-level moment: coins, a confetti burst from a pool and a "
                                "\"LEVEL COMPLETE\" title with a scale bump.");
    eng::TypeRegistry::Register<Kestrum::SettingsPanel>(
        "Kestrum::SettingsPanel",
        "The gear button's panel: sound, music and vibration on or off, kept in the settings store.");
    eng::TypeRegistry::Register<Kestrum::HudHints>(
        "Kestrum::HudHints", "The HUD's level number and the \"hold and drag\" hint with its animated finger, shown "
                             "until the first drag and again when the player is idle.");
}

} // namespace Vanto
