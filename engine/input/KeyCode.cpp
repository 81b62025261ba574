/*
 * Converts keys to and from their names and reads them from scene data. One table, indexed by the
 * enumerator's value, serves both directions: KeyCodeName looks up by index and ParseKeyCode
 * searches for the name and returns its index. The field codec builds on these two and also
 * accepts plain numbers.
 */
#include "input/KeyCode.h"

#include <array>

#include "data/FieldCodec.h"
#include "data/NamedEnum.h"

namespace eng {

namespace {

// Must list the names in the order of the KeyCode enumerators, since position is the only link:
// "Space" is entry 37 because KeyCode::Space is 37. Too many names fail to compile, but a
// forgotten one compiles, shifts those after it and leaves an empty name at the end.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Return",
    "Escape",
    "Tab",
    "Backspace",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadPlus",
    "KeypadMinus",
    "KeypadMultiply",
    "KeypadDivide",
    "KeypadEnter",
    "KeypadPeriod",
    "Minus",
    "Equals",
    "Comma",
    "Period",
    "Slash",
    "Semicolon",
    "Quote",
    "LeftBracket",
    "RightBracket",
    "Backslash",
    "BackQuote",
};

} // namespace

// A negative value turns into a huge index and so also gives "None".
std::string_view KeyCodeName(KeyCode key) {
    auto index = static_cast<size_t>(key);
    return index < kNames.size() ? kNames[index] : kNames[0];
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (detail::SameIgnoringCase(kNames[i], name)) return static_cast<KeyCode>(i);
    return std::nullopt;
}

// Writes a name that Read accepts back.
nlohmann::json FieldCodec<KeyCode, void>::Write(KeyCode key) {
    return std::string(KeyCodeName(key));
}

// `out` is assigned only after the value has passed its check, so a FieldError thrown here leaves
// the field as it was.
void FieldCodec<KeyCode, void>::Read(KeyCode& out, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        auto key = ParseKeyCode(j.get<std::string>());
        if (!key) throw FieldError("unknown key name \"" + j.get<std::string>() + "\"");
        out = *key;
        return;
    }
    int value = 0;
    FieldCodec<int>::Read(value, j, ctx);
    // Count itself is refused, while 0 passes and means None.
    if (value < 0 || value >= static_cast<int>(KeyCode::Count))
        throw FieldError("key number " + std::to_string(value) + " is not a key");
    out = static_cast<KeyCode>(value);
}

} // namespace eng
