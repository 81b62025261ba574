#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "math/Vector2.h"
#include "math/Vector3.h"
#include "surface/EvenMesh.h"

namespace levelgen {

/// What one level is made of.
struct LevelRecipe {
    enum class Kind { Deform, Paint };
    /// How the outline lies on the model: on the side facing the start screen's camera (which looks along +z),
    /// or wrapped once round the y axis.
    enum class Wrap { Front, Around };
    /// File stem and root object name, such as "Star".
    std::string name;
    /// The folder under Levels/ (the catalogue group).
    std::string group;
    Kind kind = Kind::Deform;
    /// The model, and how it is turned (Euler angles in degrees; a ring turned by 90 about x shows its hole to
    /// the camera).
    SurfaceDeformation::ShapeRecipe shape;
    eng::Vector3 euler{0.0f, 0.0f, 0.0f};
    /// The outline the level is about (see Outlines.h).
    std::string outline = "star";
    Wrap wrap = Wrap::Front;
    /// Wrapped outlines: the direction their middle faces and how far round the model they reach from it (in
    /// degrees of arc; over 90 takes them past the silhouette).
    eng::Vector3 facing{0.0f, 0.0f, -1.0f};
    float reach = 100.0f;
    /// How much of the model's face the outline spans (1: edge to edge).
    float fill = 0.8f;
    /// How far the relief lifts the surface (negative: presses it in), and the width of its sloping edge.
    float height = 0.24f;
    float softness = 0.35f;
    /// The model's colour and the colour paint shows in (on a deformation level: the colour its relief is tinted with).
    eng::Vector3 color{0.9f, 0.6f, 0.3f};
    eng::Vector3 paintColor{0.9f, 0.2f, 0.3f};
    /// The share targets of its progress measure.
    float hardTarget = 0.8f;
    float softTarget = 0.9f;
    /// The scale of the player's tools on this level (smaller for finer work).
    float toolScale = 1.0f;
};

/// Writes a level object, its material and pictures below `assets`/Levels/ and says what it wrote; the same recipe
/// always gives the same files. The model and its reference points are made when the level loads, from the
/// recipe's shape and the relief picture written here.
class LevelWriter {
public:
    explicit LevelWriter(std::filesystem::path assets) : _assets(std::move(assets)) {}

    /// Writes every file of `recipe`; returns false with the reason in Error() (naming the level) when the recipe
    /// cannot be built, its reference points would not shape the model, or a file cannot be written.
    bool Write(const LevelRecipe& recipe);
    /// The reason the last Write failed.
    const std::string& Error() const { return _error; }
    /// The files written so far, relative to the assets folder.
    const std::vector<std::string>& Written() const { return _written; }
    /// The model's vertices and the reference points of the level written last.
    int Vertices() const { return _vertices; }
    int Points() const { return _points; }

    /// Size of the painted texture and of the pictures.
    static constexpr int TextureWidth = 256;
    static constexpr int TextureHeight = 128;

private:
    bool WriteText(const std::string& relative, const std::string& text);

    std::filesystem::path _assets;
    std::string _error;
    std::vector<std::string> _written;
    int _vertices = 0;
    int _points = 0;
};

} // namespace levelgen
