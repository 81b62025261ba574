// vanto_levelgen: writes the default level catalogue (materials, guide, relief and comparison pictures, level
// objects) into an assets folder. Run from the repository: build/bin/vanto_levelgen Assets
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

std::vector<LevelRecipe> Catalogue() {
    std::vector<LevelRecipe> levels;
    auto add = [&](LevelRecipe r) -> LevelRecipe& { return levels.emplace_back(std::move(r)); };
    add(Level("Star", "Meadow", Kind::Deform, Shape("sphere", {3.2f, 3.2f, 3.2f}), "star")).color = {0.95f, 0.62f,
                                                                                                     0.25f};
    {
        LevelRecipe& r = add(Level("Heart", "Meadow", Kind::Paint, Shape("sphere", {3.2f, 3.2f, 3.2f}), "heart"));
        r.color = {0.55f, 0.75f, 0.95f};
        r.paintColor = {0.9f, 0.15f, 0.3f};
    }
    add(Level("Letter", "Meadow", Kind::Deform, Shape("roundedbox", {3.0f, 3.0f, 2.4f}, 0.7f), "letter")).color = {
        0.5f, 0.85f, 0.5f};
    {
        LevelRecipe& r =
            add(Level("Smile", "Dusk", Kind::Paint, Shape("roundedbox", {3.2f, 3.2f, 2.6f}, 0.9f), "face"));
        r.color = {0.95f, 0.8f, 0.3f};
        r.paintColor = {0.2f, 0.2f, 0.7f};
    }
    add(Level("Lump", "Dusk", Kind::Deform, Blob(2.9f, 0.22f, 6, 7), "heart")).color = {0.85f, 0.45f, 0.55f};
    {
        LevelRecipe& r = add(Level("Ring", "Dusk", Kind::Paint, Shape("torus", {3.6f, 1.3f, 3.6f}), "star"));
        r.euler = {90.0f, 0.0f, 0.0f};
        r.fill = 1.0f;
        r.color = {0.6f, 0.5f, 0.9f};
        r.paintColor = {1.0f, 0.85f, 0.2f};
        r.hardTarget = 0.65f;
        r.softTarget = 0.8f;
    }
    add(Level("Pill", "Dusk", Kind::Deform, Shape("capsule", {2.4f, 3.6f, 2.4f}), "star")).color = {0.4f, 0.8f, 0.85f};
    (void)Wrap::Around;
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
