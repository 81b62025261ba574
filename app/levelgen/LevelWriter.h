#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "math/Vector2.h"
#include "math/Vector3.h"

namespace eng {
class Mesh;
}

namespace levelgen {

/// A flat outline in the x-y plane, about one unit across, that a level is built around.
struct Outline {
    std::string name;
    /// Whether a point of the plane lies inside the outline.
    std::function<bool(eng::Vector2)> inside;
    /// A point the outline is star-shaped about: every ray from it leaves the outline once.
    eng::Vector2 centre;
};

/// The default outlines: "star", "heart", "letter" (a T) and "face" (two eyes and a smile).
Outline NamedOutline(const std::string& name);

/// What one level is made of.
struct LevelRecipe {
    enum class Kind { Deform, Paint };
    /// File stem and root object name, such as "Star".
    std::string name;
    /// The folder under Levels/ (the catalogue group).
    std::string group;
    Kind kind = Kind::Deform;
    /// The primitive text of the model's mesh file ({"primitive": "sphere", ...}).
    std::string primitive;
    /// The outline the level is about.
    std::string outline;
    /// The model's colour.
    eng::Vector3 color{0.9f, 0.6f, 0.3f};
    /// The share targets of its progress measure.
    float hardTarget = 0.65f;
    float softTarget = 0.8f;
};

/// Writes a level object, its mesh, material and pictures below `assets`/Levels/ and says what it wrote; the
/// same recipe always gives the same files.
class LevelWriter {
public:
    explicit LevelWriter(std::filesystem::path assets) : _assets(std::move(assets)) {}

    /// Writes every file of `recipe`; returns false with the reason in Error() when one cannot be written.
    bool Write(const LevelRecipe& recipe);
    /// The reason the last Write failed.
    const std::string& Error() const { return _error; }
    /// The files written so far, relative to the assets folder.
    const std::vector<std::string>& Written() const { return _written; }

    /// Size of the painted texture and of the comparison pictures.
    static constexpr int TextureWidth = 128;
    static constexpr int TextureHeight = 64;

private:
    bool WriteText(const std::string& relative, const std::string& text);

    std::filesystem::path _assets;
    std::string _error;
    std::vector<std::string> _written;
};

} // namespace levelgen
