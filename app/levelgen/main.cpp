// vanto_levelgen: writes the default level catalogue (materials, guide, relief and comparison pictures, level
// objects) into an assets folder. Run from the repository: build/bin/vanto_levelgen Assets
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "LevelWriter.h"

using levelgen::LevelRecipe;

namespace {

using Kind = LevelRecipe::Kind;
using Wrap = LevelRecipe::Wrap;
using SurfaceDeformation::ShapeRecipe;

ShapeRecipe Shape(const char* kind, eng::Vector3 size, float rounding = 0.5f) {
    ShapeRecipe s;
    s.shape = kind;
    s.size = size;
    s.rounding = rounding;
    return s;
}

ShapeRecipe Blob(float diameter, float bumpiness, int bumps, int seed) {
    ShapeRecipe s = Shape("blob", {diameter, diameter, diameter});
    s.bumpiness = bumpiness;
    s.bumps = bumps;
    s.seed = seed;
    return s;
}

LevelRecipe Level(const char* name, const char* group, Kind kind, ShapeRecipe shape, const char* outline) {
    LevelRecipe r;
    r.name = name;
    r.group = group;
    r.kind = kind;
    r.shape = std::move(shape);
    r.outline = outline;
    if (kind == Kind::Paint) {
        r.height = 0.1f;
        r.softness = 0.12f;
        r.hardTarget = 0.95f;
        r.softTarget = 0.95f;
    }
    return r;
}

// One row of the catalogue: a level, its world and its model, what it shows and how much of it must be done.
struct Row {
    const char* name;
    const char* world;
    Kind kind;
    ShapeRecipe shape;
    const char* outline;
    float fill;          // share of the face the outline spans (wrapped outlines: reach in degrees)
    float target;        // the share to cover, split evenly between the two targets
    float tool;          // the scale of the player's tools
    bool around = false; // wrapped round the model instead of on its front
    eng::Vector3 euler{0.0f, 0.0f, 0.0f};
};

// Each world's palette: the models' colour and the paint colour.
struct Palette {
    const char* world;
    eng::Vector3 model, paint;
};

// A deformation relief's height and the width of its flank, as shares of the model's radius (a ring's: its
// tube's). An outline wrapped round the model runs thin past its sides, where a lower relief keeps it from folding.
constexpr float ReliefHeight = 0.27f, Flank = 0.14f, ReliefAround = 0.16f, FlankAround = 0.24f;
constexpr float ReliefRing = 0.3f, FlankRing = 0.3f;

std::vector<LevelRecipe> Catalogue() {
    const eng::Vector3 ring{90.0f, 0.0f, 0.0f}; // a torus turned so its hole faces the camera
    const std::vector<Palette> palettes = {
        {"Meadow", {0.55f, 0.8f, 0.45f}, {0.95f, 0.35f, 0.3f}}, {"Dusk", {0.95f, 0.65f, 0.4f}, {0.35f, 0.2f, 0.6f}},
        {"Ocean", {0.45f, 0.7f, 0.9f}, {1.0f, 0.85f, 0.25f}},   {"Candy", {0.98f, 0.7f, 0.8f}, {0.3f, 0.6f, 0.95f}},
        {"Night", {0.55f, 0.55f, 0.8f}, {1.0f, 0.9f, 0.4f}},
    };
    // The curve: the first three teach (small models, little to cover); then the models grow, the share to cover
    // rises, outlines wrap round to the underside, and rings with a hole come in.
    const std::vector<Row> rows = {
        {"Star", "Meadow", Kind::Deform, Shape("sphere", {3.0f, 3.0f, 3.0f}), "star", 0.85f, 0.55f, 1.00f},
        {"Heart", "Meadow", Kind::Paint, Shape("sphere", {2.8f, 2.8f, 2.8f}), "heart", 0.95f, 0.54f, 0.50f},
        {"Letter", "Meadow", Kind::Deform, Shape("roundedbox", {2.8f, 2.8f, 2.2f}, 0.7f), "letter", 0.8f, 0.52f, 1.00f},
        {"Moon", "Meadow", Kind::Paint, Shape("capsule", {2.6f, 3.4f, 2.6f}), "moon", 0.95f, 0.90f, 0.45f},
        {"Fish", "Meadow", Kind::Deform, Shape("sphere", {3.0f, 3.0f, 3.0f}), "fish", 0.85f, 0.64f, 1.00f},
        {"House", "Meadow", Kind::Paint, Shape("roundedbox", {3.0f, 3.0f, 2.4f}, 0.6f), "house", 0.95f, 0.90f, 0.45f},

        {"Smile", "Dusk", Kind::Paint, Shape("roundedbox", {3.1f, 3.1f, 2.5f}, 0.9f), "face", 0.95f, 0.90f, 0.45f},
        {"Lump", "Dusk", Kind::Deform, Blob(2.9f, 0.22f, 6, 7), "heart", 0.8f, 0.68f, 1.00f},
        {"Ring", "Dusk", Kind::Paint, Shape("torus", {3.5f, 1.3f, 3.5f}), "band", 120.0f, 0.89f, 0.99f, true, ring},
        {"Pill", "Dusk", Kind::Deform, Shape("capsule", {2.4f, 3.6f, 2.4f}), "star", 0.85f, 0.80f, 1.00f},
        {"Crown", "Dusk", Kind::Paint, Shape("cylinder", {3.0f, 3.0f, 3.0f}, 0.5f), "crown", 105.0f, 0.51f, 0.58f,
         true},
        {"Cat", "Dusk", Kind::Deform, Shape("roundedbox", {3.2f, 3.0f, 2.6f}, 0.8f), "cat", 0.85f, 0.65f, 1.00f},

        {"Drop", "Ocean", Kind::Deform, Shape("sphere", {3.2f, 3.2f, 3.2f}), "drop", 0.85f, 0.84f, 1.00f},
        {"Anchor", "Ocean", Kind::Paint, Shape("capsule", {2.6f, 3.6f, 2.6f}), "anchor", 110.0f, 0.90f, 0.45f, true},
        {"Wave", "Ocean", Kind::Deform, Shape("torus", {3.5f, 1.4f, 3.5f}), "wave", 0.95f, 0.82f, 0.84f, false, ring},
        {"Bell", "Ocean", Kind::Paint, Blob(3.0f, 0.18f, 5, 3), "bell", 115.0f, 0.74f, 0.50f, true},
        {"Seven", "Ocean", Kind::Deform, Shape("cylinder", {3.0f, 3.2f, 3.0f}, 0.6f), "7", 0.85f, 0.79f, 1.00f},
        {"Key", "Ocean", Kind::Paint, Shape("roundedbox", {3.4f, 3.0f, 2.6f}, 0.7f), "key", 120.0f, 0.88f, 0.50f, true},

        {"Flower", "Candy", Kind::Deform, Blob(3.2f, 0.2f, 7, 11), "flower", 0.85f, 0.80f, 0.95f},
        {"Apple", "Candy", Kind::Paint, Shape("sphere", {3.2f, 3.2f, 3.2f}), "A", 120.0f, 0.88f, 0.50f, true},
        {"Bolt", "Candy", Kind::Deform, Shape("capsule", {2.6f, 3.6f, 2.6f}), "bolt", 0.9f, 0.82f, 0.74f},
        {"Note", "Candy", Kind::Paint, Shape("roundedbox", {3.2f, 3.2f, 2.6f}, 0.8f), "note", 125.0f, 0.90f, 0.45f,
         true},
        {"Eight", "Candy", Kind::Deform, Shape("torus", {3.6f, 1.4f, 3.6f}), "8", 0.95f, 0.84f, 0.67f, false, ring},
        {"Tree", "Candy", Kind::Paint, Shape("cylinder", {3.2f, 3.2f, 3.2f}, 0.6f), "tree", 130.0f, 0.72f, 0.50f, true},

        {"Swirl", "Night", Kind::Deform, Shape("sphere", {3.4f, 3.4f, 3.4f}), "S", 0.9f, 0.85f, 0.74f},
        {"Arrow", "Night", Kind::Paint, Shape("capsule", {2.8f, 3.6f, 2.8f}), "arrow", 140.0f, 0.90f, 0.45f, true},
        {"Two", "Night", Kind::Deform, Shape("roundedbox", {3.4f, 3.4f, 2.8f}, 0.9f), "2", 0.9f, 0.83f, 0.91f},
        {"Comet", "Night", Kind::Paint, Shape("sphere", {3.4f, 3.4f, 3.4f}), "star", 130.0f, 0.90f, 0.56f, true},
        {"Vee", "Night", Kind::Deform, Blob(3.4f, 0.2f, 6, 5), "V", 0.9f, 0.84f, 0.78f},
        {"Halo", "Night", Kind::Paint, Shape("torus", {3.6f, 1.5f, 3.6f}), "star", 150.0f, 0.86f, 0.50f, true, ring},
    };
    std::vector<LevelRecipe> levels;
    for (const Row& row : rows) {
        LevelRecipe r = Level(row.name, row.world, row.kind, row.shape, row.outline);
        for (const Palette& p : palettes)
            if (std::string(p.world) == row.world) {
                r.color = p.model;
                r.paintColor = p.paint;
            }
        if (row.around) {
            r.wrap = Wrap::Around;
            r.reach = row.fill;
            // Wrapped outlines face the camera and the underside, so a part of them is only reached from below.
            r.facing = {0.0f, -0.55f, -1.0f};
        } else {
            r.fill = row.fill;
        }
        r.euler = row.euler;
        // A relief that reads from the overview: a third of the model's radius high with a short, smooth flank.
        // A ring's tube is thin: a lower relief of its tube's radius keeps its sides from folding.
        if (row.kind == Kind::Deform) {
            const eng::Vector3 size = row.shape.size;
            const bool ring = row.shape.shape == "torus";
            const float radius = 0.5f * (ring ? size.y : std::min({size.x, size.y, size.z}));
            r.height = (ring ? ReliefRing : (row.around ? ReliefAround : ReliefHeight)) * radius;
            r.softness = (ring ? FlankRing : (row.around ? FlankAround : Flank)) * radius;
        }
        r.hardTarget = r.softTarget = std::sqrt(row.target);
        r.toolScale = row.tool;
        levels.push_back(r);
    }
    return levels;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(argc == 2 ? stdout : stderr,
                     "usage: vanto_levelgen ASSETS_FOLDER\n"
                     "Writes the default level catalogue into ASSETS_FOLDER/Levels (the same files every time).\n");
        return argc == 2 ? 0 : 2;
    }
    levelgen::LevelWriter writer(argv[1]);
    for (const LevelRecipe& recipe : Catalogue()) {
        if (!writer.Write(recipe)) {
            std::fprintf(stderr, "vanto_levelgen: %s\n", writer.Error().c_str());
            return 1;
        }
        std::printf("%s/%s: %d vertices, %d reference points\n", recipe.group.c_str(), recipe.name.c_str(),
                    writer.Vertices(), writer.Points());
    }
    for (const std::string& file : writer.Written())
        std::printf("wrote %s\n", file.c_str());
    return 0;
}
