/*
 * Checks that key names and KeyCode values convert into each other, and that scene data may give a
 * key by name or by number.
 */
#include <gtest/gtest.h>

#include "data/FieldCodec.h"
#include "input/KeyCode.h"

namespace eng {
namespace {

// The least context a codec needs in order to read a value: it finds no objects and runs deferred
// work at once.
class NoFile : public LoadContext {
public:
    const std::string& FileName() const override { return _name; }
    const std::string& Location() const override { return _name; }
    SceneObject* FindObject(std::string_view) const override { return nullptr; }
    void Defer(std::function<void()> work) override { work(); }

private:
    std::string _name = "test";
};

TEST(KeyCodeTest, NamesRoundTripForEveryKey) {
    // Walks the numbers from 0 up to Count, so each of them needs a name of its own that parses
    // back to the same key.
    for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i) {
        auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(ParseKeyCode(KeyCodeName(key)), key) << i;
    }
    // Names are matched without regard to case.
    EXPECT_EQ(ParseKeyCode("f12"), KeyCode::F12);
    EXPECT_EQ(ParseKeyCode("Hyper"), std::nullopt);
}

TEST(KeyCodeTest, SceneDataNamesKeysByNameOrNumber) {
    NoFile ctx;
    KeyCode key = KeyCode::None;
    FieldCodec<KeyCode>::Read(key, Json("KeypadMinus"), ctx);
    EXPECT_EQ(key, KeyCode::KeypadMinus);
    FieldCodec<KeyCode>::Read(key, Json(static_cast<int>(KeyCode::F2)), ctx);
    EXPECT_EQ(key, KeyCode::F2);
    EXPECT_THROW(FieldCodec<KeyCode>::Read(key, Json("Hyper"), ctx), FieldError);
    // A number that belongs to no key is refused just like an unknown name, and not cast blindly.
    EXPECT_THROW(FieldCodec<KeyCode>::Read(key, Json(100000), ctx), FieldError);
}

} // namespace
} // namespace eng
