#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundgen {

/// The game's sounds, made from oscillators, noise and envelopes: the same samples on every run (the noise comes
/// from a fixed-seed generator). Mono float samples at kSampleRate.
class SoundSynth {
public:
    /// Samples per second of every sound.
    static constexpr int kSampleRate = 22050;

    /// A short soft blip for a button tap.
    static std::vector<float> Tap();
    /// A soft brushing hiss that loops without a seam (the paint and deform loop).
    static std::vector<float> PaintLoop();
    /// A rising three-note chime: the next-level button has come up.
    static std::vector<float> Ready();
    /// A bright arpeggio and chord: the level is complete.
    static std::vector<float> Complete();
    /// A swell of noise that sweeps up and down: the screen fade.
    static std::vector<float> Whoosh();
    /// A calm music loop of a few seconds; `variant` picks the scale and the tune (0 the first world, up to
    /// kMusicVariants - 1). Notes that ring past the end wrap round to the start, so the loop has no seam.
    static std::vector<float> Music(int variant);
    /// Number of music tunes, one per world of the catalogue.
    static constexpr int kMusicVariants = 5;

    /// Writes 16-bit PCM mono WAV; false (with a message on stderr) when the file cannot be written.
    static bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate = kSampleRate);
    /// Halves the sample rate (each pair of samples averaged): the music loops, soft plucks with nothing above a
    /// few kilohertz, keep their sound at half the bytes, which the browser's download needs.
    static std::vector<float> HalfRate(const std::vector<float>& samples);
};

} // namespace soundgen
