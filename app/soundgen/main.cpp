// vanto_soundgen: writes the game's sounds (taps, the paint loop, chimes, the fade's whoosh, a music loop per level
// group) as WAV files into an assets folder. Run from the repository: build/bin/vanto_soundgen Assets
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "SoundSynth.h"

using soundgen::SoundSynth;

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(argc == 2 ? stdout : stderr,
                     "usage: vanto_soundgen ASSETS_FOLDER\n"
                     "Writes the game's sounds into ASSETS_FOLDER/Audio (the same files every time).\n");
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Audio";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "vanto_soundgen: %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    const std::vector<std::pair<const char*, std::vector<float>>> sounds = {
        {"tap.wav", SoundSynth::Tap()},           {"paint_loop.wav", SoundSynth::PaintLoop()},
        {"ready.wav", SoundSynth::Ready()},       {"complete.wav", SoundSynth::Complete()},
        {"whoosh.wav", SoundSynth::Whoosh()},     {"music_meadow.wav", SoundSynth::Music(0)},
        {"music_dusk.wav", SoundSynth::Music(1)},
    };
    for (const auto& [name, samples] : sounds) {
        if (!SoundSynth::WriteWav(folder / name, samples)) return 1;
        std::printf("%s: %.2f s\n", (folder / name).string().c_str(),
                    static_cast<double>(samples.size()) / SoundSynth::kSampleRate);
    }
    return 0;
}
