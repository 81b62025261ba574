#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Keyboard keys, by what is printed on them (US layout). The values are stable; scene data names keys by their
/// enumerator name ("F1", "KeypadPlus"), a whole number is accepted too.
enum class KeyCode : int {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPlus,
    KeypadMinus,
    KeypadMultiply,
    KeypadDivide,
    KeypadEnter,
    KeypadPeriod,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    Semicolon,
    Quote,
    LeftBracket,
    RightBracket,
    Backslash,
    BackQuote,
    Count ///< number of key codes, not a key
};

/// Mouse buttons; the numbers are the usual button numbers (the middle button is button 2).
enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };

/// The enumerator name of a key ("KeypadPlus"), or "None" for a value outside the enumeration.
std::string_view KeyCodeName(KeyCode key);
/// The key with this enumerator name (letters compared without case), or nothing.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

class LoadContext;
template <class V, class Enable>
struct FieldCodec;

/// Key fields in scene data: the key's name ("F12") or its whole-number value.
template <>
struct FieldCodec<KeyCode, void> {
    static std::string TypeName() { return "KeyCode"; }
    static void Read(KeyCode& out, const nlohmann::json& j, LoadContext& ctx);
    /// The key's name, as scene data writes it (for the type catalogue).
    static nlohmann::json Write(KeyCode key);
    /// What the loader takes, in words.
    static std::string Range() { return "a key name (KeyCode) or its number"; }
};

} // namespace eng
