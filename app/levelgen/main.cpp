// vanto_levelgen: writes the default level catalogue (models, materials, guide and comparison pictures, level
// objects) into an assets folder. Run from the repository: build/bin/vanto_levelgen Assets
#include <cstdio>
#include <string>
#include <vector>

#include "LevelWriter.h"

using levelgen::LevelRecipe;

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(argc == 2 ? stdout : stderr,
                     "usage: vanto_levelgen ASSETS_FOLDER\n"
                     "Writes the default level catalogue into ASSETS_FOLDER/Levels (the same files every time).\n");
        return argc == 2 ? 0 : 2;
    }
    using Kind = LevelRecipe::Kind;
    // Two groups, each with both kinds of level; the game scene's catalogue lists them in this order.
    const std::vector<LevelRecipe> recipes = {
        {"Star",
         "Meadow",
         Kind::Deform,
         R"({"primitive": "sphere", "radius": 1.6, "segments": 56, "rings": 36})",
         "star",
         {0.95f, 0.62f, 0.25f},
         0.65f,
         0.8f},
        {"Heart",
         "Meadow",
         Kind::Paint,
         R"({"primitive": "sphere", "radius": 1.6, "segments": 56, "rings": 36})",
         "heart",
         {0.55f, 0.75f, 0.95f},
         0.95f,
         0.95f},
        {"Letter",
         "Meadow",
         Kind::Deform,
         R"({"primitive": "roundedbox", "width": 3.0, "height": 3.0, "depth": 2.4, "radius": 0.7, "segments": 56, "rings": 36})",
         "letter",
         {0.5f, 0.85f, 0.5f},
         0.65f,
         0.8f},
        {"Smile",
         "Dusk",
         Kind::Paint,
         R"({"primitive": "roundedbox", "width": 3.2, "height": 3.2, "depth": 2.6, "radius": 0.9, "segments": 56, "rings": 36})",
         "face",
         {0.95f, 0.8f, 0.3f},
         0.95f,
         0.95f},
        {"Lump",
         "Dusk",
         Kind::Deform,
         R"({"primitive": "blob", "radius": 1.45, "bumpiness": 0.22, "bumps": 6, "seed": 7, "segments": 56, "rings": 36})",
         "heart",
         {0.85f, 0.45f, 0.55f},
         0.65f,
         0.8f},
        {"Ring",
         "Dusk",
         Kind::Paint,
         R"({"primitive": "torus", "majorRadius": 1.5, "minorRadius": 0.65, "segments": 72, "sides": 36})",
         "star",
         {0.6f, 0.5f, 0.9f},
         0.65f,
         0.8f},
        {"Pill",
         "Dusk",
         Kind::Deform,
         R"({"primitive": "capsule", "radius": 1.2, "height": 1.2, "segments": 56, "rings": 36})",
         "star",
         {0.4f, 0.8f, 0.85f},
         0.65f,
         0.8f},
    };
    levelgen::LevelWriter writer(argv[1]);
    for (const LevelRecipe& recipe : recipes) {
        if (!writer.Write(recipe)) {
            std::fprintf(stderr, "vanto_levelgen: %s\n", writer.Error().c_str());
            return 1;
        }
    }
    for (const std::string& file : writer.Written())
        std::printf("wrote %s\n", file.c_str());
    return 0;
}
