#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace soundgen {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(SoundSynth::kSampleRate);

size_t Samples(float seconds) {
    return static_cast<size_t>(seconds * kRate);
}

// A small fixed-seed generator: the same noise on every machine and every run.
struct Noise {
    uint32_t state = 0x2545F491u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

float Midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// A plucked tone: a sine with a little of its octave, a 5 ms rise and an exponential decay. Added at `start` into
// `out`; with `wrap`, what runs past the end continues at the start.
void Pluck(std::vector<float>& out, size_t start, float frequency, float seconds, float gain, float decay,
           bool wrap = false) {
    const size_t n = Samples(seconds);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float attack = std::min(1.0f, t / 0.005f);
        const float tail = std::min(1.0f, (seconds - t) / 0.02f); // every note ends at zero
        const float env = attack * std::exp(-t * decay) * tail;
        const float v = std::sin(2.0f * kPi * frequency * t) + 0.25f * std::sin(4.0f * kPi * frequency * t);
        size_t k = start + i;
        if (k >= out.size()) {
            if (!wrap) break;
            k %= out.size();
        }
        out[k] += gain * env * v;
    }
}

void Normalise(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    if (m > 0.0f)
        for (float& v : s)
            v *= peak / m;
}

// Raises the first and lowers the last `seconds` so a one-shot starts and ends at zero.
void Edges(std::vector<float>& s, float seconds) {
    const size_t n = std::min(Samples(seconds), s.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

} // namespace

std::vector<float> SoundSynth::Tap() {
    std::vector<float> s(Samples(0.08f));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = 900.0f - 2500.0f * t; // a quick downward chirp
        s[i] = std::sin(2.0f * kPi * f * t) * std::exp(-t * 45.0f);
    }
    Edges(s, 0.002f);
    Normalise(s, 0.6f);
    return s;
}

std::vector<float> SoundSynth::PaintLoop() {
    // Low-passed noise with a slow swell; the last quarter second is blended into the first, so the loop
    // closes without a seam.
    const size_t length = Samples(2.0f), blend = Samples(0.25f);
    std::vector<float> raw(length + blend);
    Noise noise;
    float low = 0.0f, lower = 0.0f;
    for (size_t i = 0; i < raw.size(); ++i) {
        low += 0.08f * (noise.Next() - low);
        lower += 0.3f * (low - lower);
        const float t = static_cast<float>(i) / kRate;
        // The swell repeats exactly four times in the loop.
        raw[i] = lower * (0.75f + 0.25f * std::sin(2.0f * kPi * 2.0f * t));
    }
    std::vector<float> s(raw.begin(), raw.begin() + static_cast<long>(length));
    for (size_t i = 0; i < blend; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(blend);
        s[i] = s[i] * g + raw[length + i] * (1.0f - g);
    }
    Normalise(s, 0.35f);
    return s;
}

std::vector<float> SoundSynth::Ready() {
    std::vector<float> s(Samples(0.6f));
    const int notes[] = {72, 76, 79}; // C, E, G
    for (int k = 0; k < 3; ++k)
        Pluck(s, Samples(0.08f * static_cast<float>(k)), Midi(notes[k]), 0.45f, 0.5f, 7.0f);
    Edges(s, 0.003f);
    Normalise(s, 0.55f);
    return s;
}

std::vector<float> SoundSynth::Complete() {
    std::vector<float> s(Samples(1.4f));
    const int run[] = {60, 64, 67, 72, 76};
    for (int k = 0; k < 5; ++k)
        Pluck(s, Samples(0.07f * static_cast<float>(k)), Midi(run[k]), 0.5f, 0.45f, 6.0f);
    for (int note : {72, 76, 79, 84}) // the closing chord
        Pluck(s, Samples(0.38f), Midi(note), 1.0f, 0.3f, 3.0f);
    Edges(s, 0.003f);
    Normalise(s, 0.7f);
    return s;
}

std::vector<float> SoundSynth::Whoosh() {
    std::vector<float> s(Samples(0.9f));
    Noise noise;
    float low = 0.0f, band = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(s.size());
        const float env = std::sin(kPi * u);            // swells and falls back to zero
        const float cutoff = 0.03f + 0.25f * env * env; // the band sweeps up and down with it
        low += cutoff * (noise.Next() - low);
        band += cutoff * (low - band);
        s[i] = (low - band) * env;
    }
    Normalise(s, 0.45f);
    return s;
}

std::vector<float> SoundSynth::Music(int variant) {
    // Two bars of eighth notes at 100 beats a minute over a bass note per half bar; one tune per world, in the
    // order of the catalogue's groups (a variant past the last takes the last).
    const float beat = 0.6f, eighth = beat / 2.0f;
    std::vector<float> s(Samples(beat * 8.0f));
    static const int tunes[kMusicVariants][16] = {
        {72, 74, 76, 79, 76, 74, 72, 69, 72, 74, 76, 81, 79, 76, 74, 76}, // meadow: bright, stepwise
        {69, 72, 74, 76, 74, 72, 69, 67, 69, 72, 76, 74, 72, 69, 67, 69}, // dusk: minor, with rests
        {67, 71, 74, 79, 78, 74, 71, 74, 67, 71, 76, 79, 78, 76, 74, 71}, // ocean: wide, rolling arpeggios
        {76, 79, 81, 79, 76, 79, 84, 81, 76, 79, 81, 83, 84, 83, 81, 79}, // candy: high and bouncy
        {64, 67, 71, 69, 67, 64, 62, 64, 64, 67, 72, 71, 69, 67, 66, 64}, // night: low and slow
    };
    static const int basses[kMusicVariants][4] = {
        {48, 45, 53, 43}, {45, 41, 43, 40}, {43, 47, 48, 50}, {52, 48, 53, 55}, {40, 43, 36, 38},
    };
    const int v = std::clamp(variant, 0, kMusicVariants - 1);
    for (int k = 0; k < 16; ++k) {
        if (k % 4 == 3 && (v == 1 || v == 4)) continue; // the evening tunes breathe more
        Pluck(s, Samples(eighth * static_cast<float>(k)), Midi(tunes[v][k]), 0.5f, 0.22f, 5.0f, true);
    }
    for (int k = 0; k < 4; ++k)
        Pluck(s, Samples(beat * 2.0f * static_cast<float>(k)), Midi(basses[v][k]), 1.2f, 0.3f, 2.2f, true);
    Normalise(s, 0.4f);
    return s;
}

std::vector<float> SoundSynth::HalfRate(const std::vector<float>& samples) {
    std::vector<float> out(samples.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = 0.5f * (samples[2 * i] + samples[2 * i + 1]);
    return out;
}

bool SoundSynth::WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate) {
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "vanto_soundgen: %s: cannot be written\n", file.string().c_str());
        return false;
    }
    auto u32 = [&](uint32_t v) {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.write(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        const char b[2] = {char(v), char(v >> 8)};
        out.write(b, 2);
    };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float v : samples)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    out.close();
    if (!out) {
        std::fprintf(stderr, "vanto_soundgen: %s: writing failed\n", file.string().c_str());
        return false;
    }
    return true;
}

} // namespace soundgen
