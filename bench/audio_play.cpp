// What a voice's start costs on SDL2_mixer (SDL's dummy device, which plays into nothing): the first start of a clip
// makes its sound in the device's format (a second of mono samples at 22,050 Hz, read and converted by SDL2_mixer),
// later starts of the same clip reuse it. The figure shows the reuse is what keeps a tap's start cheap (the asset
// loader has every clip it reads converted for the device, so even the game's first start of one is a reuse).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/Audio.h"
#include "audio/AudioClip.h"
#include "support/Figures.h"

namespace {

using namespace eng;

std::vector<float> Samples() {
    std::vector<float> s(static_cast<size_t>(Mixer::kSampleRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>((i * 7919u) % 2001u) / 1000.0f - 1.0f;
    return s;
}

void BM_FirstStart(benchmark::State& state) {
    Mixer& mixer = Audio::MainMixer();
    for (auto _ : state) {
        state.PauseTiming();
        auto clip = std::make_unique<AudioClip>("first", Samples());
        state.ResumeTiming();
        benchmark::DoNotOptimize(mixer.Play(clip.get(), SoundGroup::Sound));
        mixer.Clear();
    }
}

void BM_ReusedStart(benchmark::State& state) {
    Mixer& mixer = Audio::MainMixer();
    const AudioClip clip("reused", Samples());
    mixer.Play(&clip, SoundGroup::Sound);
    for (auto _ : state) {
        benchmark::DoNotOptimize(mixer.Play(&clip, SoundGroup::Sound));
        mixer.Clear();
    }
}

BENCHMARK(BM_FirstStart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReusedStart)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::Start();
    if (Audio::Output() != AudioOutput::Device) return 1;
    benchmark::Initialize(&argc, argv);
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::Record(reporter, "start of a clip with its sound reused / first start", "BM_ReusedStart", "BM_FirstStart",
                  0.2);
    Audio::Shutdown();
    return 0;
}
