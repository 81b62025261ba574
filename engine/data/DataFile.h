#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/FieldCodec.h"

namespace eng {

/// The one way JSON data files are read: scenes, prefabs, materials, sprites, meshes, curves and controllers all
/// parse, skip comments, check keys and read values here, so every broken file is refused with the same
/// "file: place: message" line. An instance reads the values of one file.
class DataFile final : public LoadContext {
public:
    /// Deepest nesting of lists and objects a data file may have.
    static constexpr int kMaxNesting = 1000;

    explicit DataFile(std::string fileName) : _fileName(std::move(fileName)) {}

    /// The whole text of `file`; a missing file, a folder or an unreadable file is refused by `displayName`.
    static std::string ReadText(const std::filesystem::path& file, const std::string& displayName);
    /// Parses JSON text. Syntax errors, numbers beyond a double, keys given twice and nesting past kMaxNesting
    /// are refused with the line and column.
    static Json Parse(std::string_view text, const std::string& displayName);
    /// ReadText and Parse.
    static Json Load(const std::filesystem::path& file, const std::string& displayName);
    /// Whether an object key is a comment ("_note", "// why"), which readers skip.
    static bool IsComment(std::string_view key);
    /// "place.key", or "key" at the top.
    static std::string Join(const std::string& place, std::string_view key);
    /// "place[index]".
    static std::string At(const std::string& place, size_t index);

    /// Throws the LoadError "file: place: message" ("file: message" when the place is empty).
    [[noreturn]] void Fail(const std::string& place, const std::string& message) const;
    /// Refuses `j` unless it is an object whose keys are all `known` or comments; `expected` says what it should
    /// be when it is not an object.
    void CheckKeys(const Json& j, std::initializer_list<std::string_view> known, const std::string& place,
                   const std::string& expected = "expected an object") const;
    /// Reads a value through its field codec; a FieldError becomes this file's LoadError at `place`.
    template <class V>
    V Read(const Json& j, const std::string& place) {
        V value{};
        ReadInto(value, j, place);
        return value;
    }
    /// The same, into an existing value (so left-out parts keep their defaults).
    template <class V>
    void ReadInto(V& value, const Json& j, const std::string& place) {
        _location = place;
        try {
            FieldCodec<V>::Read(value, j, *this);
        } catch (const FieldError& e) {
            Fail(place, e.what());
        }
    }

    const std::string& FileName() const override { return _fileName; }
    const std::string& Location() const override { return _location; }
    /// These files hold no scene objects.
    SceneObject* FindObject(std::string_view) const override { return nullptr; }
    /// Without objects to wait for, the work runs at once.
    void Defer(std::function<void()> work) override { work(); }

private:
    std::string _fileName;
    std::string _location;
};

} // namespace eng
