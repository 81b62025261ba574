// vanto_picturegen: writes the HUD's and the particles' pictures (joystick ring and knob, soft particle, the hint's
// finger, the settings gear, the coin, confetti) as PNG files. Run from the repository:
// build/bin/vanto_picturegen Assets
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "PictureSynth.h"

using picturegen::PictureSynth;

// Exit codes: 0 when help was asked for or all pictures were saved, 1 when the folder or a picture
// failed, 2 for a wrong argument count. The count is tested first, so argv[1] is only read when it
// exists.
int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(argc == 2 ? stdout : stderr,
                     "usage: vanto_picturegen ASSETS_FOLDER\n"
                     "Writes the HUD's pictures into ASSETS_FOLDER/Textures/Hud (the same files every time).\n");
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Textures" / "Hud";
    std::error_code ec;
    // A folder that already exists is no error, so the tool can be run again over its own output.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "vanto_picturegen: %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    // All pictures are drawn before the first is saved. The names are string literals, so keeping
    // bare pointers to them is enough.
    std::vector<std::pair<const char*, std::unique_ptr<eng::Texture2D>>> pictures;
    pictures.emplace_back("ring.png", PictureSynth::Ring(128));
    pictures.emplace_back("knob.png", PictureSynth::Knob(64));
    pictures.emplace_back("soft_dot.png", PictureSynth::SoftDot(64));
    pictures.emplace_back("finger.png", PictureSynth::Finger(96));
    pictures.emplace_back("gear.png", PictureSynth::Gear(64));
    pictures.emplace_back("coin.png", PictureSynth::Coin(48));
    pictures.emplace_back("confetti.png", PictureSynth::Confetti(16));
    for (const auto& [name, picture] : pictures) {
        // The first failed save ends the run; pictures saved before it stay on disk, and their
        // paths have already been printed.
        if (!picture->SavePNG(folder / name)) return 1;
        std::printf("%s\n", (folder / name).string().c_str());
    }
    return 0;
}
