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
    struct Sound {
        const char* name;
        std::vector<float> samples;
        bool music;
    };
    const std::vector<Sound> sounds = {
        {"tap.wav", SoundSynth::Tap(), false},           {"paint_loop.wav", SoundSynth::PaintLoop(), false},
        {"ready.wav", SoundSynth::Ready(), false},       {"complete.wav", SoundSynth::Complete(), false},
        {"whoosh.wav", SoundSynth::Whoosh(), false},     {"music_meadow.wav", SoundSynth::Music(0), true},
        {"music_dusk.wav", SoundSynth::Music(1), true},  {"music_ocean.wav", SoundSynth::Music(2), true},
        {"music_candy.wav", SoundSynth::Music(3), true}, {"music_night.wav", SoundSynth::Music(4), true},
    };
    for (const Sound& sound : sounds) {
        // The music is stored at half the rate; the game converts every clip to its own rate when it loads it.
        const bool ok = sound.music ? SoundSynth::WriteWav(folder / sound.name, SoundSynth::HalfRate(sound.samples),
                                                           SoundSynth::kSampleRate / 2)
                                    : SoundSynth::WriteWav(folder / sound.name, sound.samples);
        if (!ok) return 1;
        std::printf("%s: %.2f s\n", (folder / sound.name).string().c_str(),
                    static_cast<double>(sound.samples.size()) / SoundSynth::kSampleRate);
    }
    return 0;
}
