// The mixer's cost: one device block (512 samples, 23 ms of sound at 22,050 Hz) of 16 looping voices in two
// groups, against a plain weighted sum of the same 16 sample runs with no ramps, groups or looping.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/Mixer.h"
#include "support/Figures.h"

namespace {

using namespace eng;

constexpr int Voices = 16;
constexpr int Block = 512;

// Two seconds of repeatable values from -1 to 1: the remainder runs from 0 to 2000, and the seed
// shifts where a run starts, so seed 0 begins at -1.0 and seed 1 at 677 / 1000 - 1 = -0.323.
std::vector<float> Samples(int seed) {
    std::vector<float> s(static_cast<size_t>(Mixer::kSampleRate) * 2);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>((i * 7919u + static_cast<size_t>(seed) * 104729u) % 2001u) / 1000.0f - 1.0f;
    return s;
}

void BM_PlainSum(benchmark::State& state) {
    std::vector<std::vector<float>> runs;
    for (int v = 0; v < Voices; ++v)
        runs.push_back(Samples(v));
    std::vector<float> out(Block);
    size_t at = 0;
    for (auto _ : state) {
        // Each run is added into the block, so without this reset the sums of earlier iterations
        // would pile up.
        std::fill(out.begin(), out.end(), 0.0f);
        for (const auto& run : runs)
            for (int i = 0; i < Block; ++i)
                out[static_cast<size_t>(i)] += run[(at + static_cast<size_t>(i)) % run.size()] * 0.5f;
        // The modulo above wraps this position: with 44,100 samples, the block starting at 44,032
        // takes 68 from the end and 444 from the start.
        at += Block;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void BM_MixerBlock(benchmark::State& state) {
    // Declared before the mixer, so the clips outlive it; the mixer is handed raw pointers, which
    // stay valid as the vector grows because each clip has its own allocation.
    std::vector<std::unique_ptr<AudioClip>> clips;
    Mixer mixer;
    for (int v = 0; v < Voices; ++v) {
        clips.push_back(std::make_unique<AudioClip>("v" + std::to_string(v), Samples(v)));
        // Odd voices go to Music and even ones to Sound, eight each, at the plain sum's weight of
        // 0.5.
        mixer.Play(clips.back().get(), v % 2 ? SoundGroup::Music : SoundGroup::Sound, 0.5f, true);
    }
    std::vector<float> out(Block);
    for (auto _ : state) {
        mixer.Mix(out.data(), Block);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_PlainSum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixerBlock)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The names must match the registered functions exactly, as the reporter's results are looked
    // up by them.
    bench::Record(reporter, "mixer block of 16 voices / plain weighted sum", "BM_MixerBlock", "BM_PlainSum", 4.0);
    return 0;
}
