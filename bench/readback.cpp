// Reading a render target back into an 8-bit picture, as the paint-progress check does, at 2048 x 2048: the
// read-back (ReadPixels and Apply of a filled float target) against a memcpy of the picture's RGBA8 bytes. Shown:
// the copy of a float picture into the target and its read-back, and MarkModified on an 8-bit target, each
// against a memcpy of the float picture's bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "core/FrameLoop.h"
#include "math/Rect.h"
#include "render/RenderModule.h"
#include "render/RenderTexture.h"
#include "render/Texture2D.h"
#include "support/Figures.h"

namespace {

using namespace eng;

// Side of the square pictures, in pixels: 2048 × 2048 = 4,194,304 pixels. The figure names in main
// spell out 2048² as text, so they must change along with this value.
constexpr int Size = 2048;

std::unique_ptr<Texture2D> FloatPicture() {
    auto picture = std::make_unique<Texture2D>(Size, Size, TextureFormat::RGBAFloat);
    std::vector<Color> pixels(static_cast<size_t>(Size) * Size);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The ramp runs a little past both ends of 0..1: remainder 0 gives -0.01, 40 gives 0 and
        // 4098 gives 1.0145, so the float picture holds values that 8 bits cannot represent. The
        // period 4099 does not divide evenly into rows of 2048, so rows do not simply repeat.
        const float v = static_cast<float>(i % 4099) / 4000.0f - 0.01f;
        pixels[i] = Color(v, 1.0f - v, v * 0.5f, 1.0f);
    }
    picture->SetPixels(pixels);
    return picture;
}

void BM_MemcpyFloatPicture(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(Size) * Size * sizeof(Color);
    // Filling both buffers here touches their pages before timing starts, which keeps first-use
    // page faults out of the loop.
    std::vector<char> from(bytes, 1), to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        // A compiler barrier, so that copies whose result nobody reads still count as work to be
        // done.
        benchmark::ClobberMemory();
    }
}

void BM_MemcpyRgba8Picture(benchmark::State& state) {
    // Four bytes per pixel: 4,194,304 × 4 = 16,777,216 bytes, the size of the 8-bit picture that
    // the read-back fills.
    const size_t bytes = static_cast<size_t>(Size) * Size * 4;
    std::vector<char> from(bytes, 1), to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
}

void BM_ReadBack8Bit(benchmark::State& state) {
    ResetEngine();
    InstallRenderModule();
    auto source = FloatPicture();
    RenderTexture target(Size, Size, TextureFormat::RGBAFloat, 0);
    // Filled once, outside the loop, so the copy into the target is not part of the measured time.
    RenderTexture::Blit(*source, target);
    Texture2D picture(Size, Size, TextureFormat::RGBA8);
    for (auto _ : state) {
        // ReadPixels takes no source argument; it reads whichever target is active, so this has to
        // come first.
        RenderTexture::SetActive(&target);
        picture.ReadPixels(Rect(0, 0, Size, Size), 0, 0);
        picture.Apply();
        // The active target is global state and this one is a local, so clearing it leaves no
        // pointer to it after the function returns.
        RenderTexture::SetActive(nullptr);
        benchmark::ClobberMemory();
    }
    ResetEngine();
}

void BM_CopyAndReadBack8Bit(benchmark::State& state) {
    ResetEngine();
    InstallRenderModule();
    auto source = FloatPicture();
    RenderTexture target(Size, Size, TextureFormat::RGBAFloat, 0);
    Texture2D picture(Size, Size, TextureFormat::RGBA8);
    for (auto _ : state) {
        // Inside the loop, unlike in BM_ReadBack8Bit, so each iteration pays for both the copy
        // into the target and the read-back.
        RenderTexture::Blit(*source, target);
        RenderTexture::SetActive(&target);
        picture.ReadPixels(Rect(0, 0, Size, Size), 0, 0);
        picture.Apply();
        RenderTexture::SetActive(nullptr);
        benchmark::ClobberMemory();
    }
    ResetEngine();
}

void BM_MarkModified8BitTarget(benchmark::State& state) {
    ResetEngine();
    InstallRenderModule();
    RenderTexture target(Size, Size, TextureFormat::RGBA8, 0);
    // No Blit fills this target, so it is created explicitly before the loop, leaving only
    // MarkModified to be timed.
    target.Create();
    for (auto _ : state) {
        target.MarkModified();
        benchmark::ClobberMemory();
    }
    ResetEngine();
}

// Main looks these benchmarks up by function name as text. After a rename, the old string finds no
// times, the reporter returns 0 and the figure reads FAIL. The millisecond unit affects only the
// display, since the reporter converts back to nanoseconds.
BENCHMARK(BM_MemcpyFloatPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyRgba8Picture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBack8Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAndReadBack8Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarkModified8BitTarget)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    bench::FigureReporter reporter;
    // Fills the reporter with the times that the Record calls below look up, so it must run before
    // them.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::Record(reporter, "read-back 2048² target -> RGBA8 picture / memcpy of the RGBA8 bytes", "BM_ReadBack8Bit",
                  "BM_MemcpyRgba8Picture", 0.0, bench::Limit::Information);
    // Both are bound by memory, whose speed swings with what the machine's other work does to it: judged from
    // the two taken in turn, 31 pairs, the median of each.
    {
        ResetEngine();
        InstallRenderModule();
        auto source = FloatPicture();
        RenderTexture target(Size, Size, TextureFormat::RGBAFloat, 0);
        RenderTexture::Blit(*source, target);
        Texture2D picture(Size, Size, TextureFormat::RGBA8);
        const size_t bytes = static_cast<size_t>(Size) * Size * 4;
        std::vector<char> from(bytes, 1), to(bytes, 2);
        std::vector<double> ours, copies;
        auto now = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()); };
        for (int k = 0; k < 31; ++k) {
            // Three clock readings bound two adjacent intervals, t0 to t1 for the memcpy and t1 to
            // t2 for the read-back, so both sides of a pair see nearly the same machine load. This
            // is elapsed time, whereas the reporter keeps processor time.
            auto t0 = now();
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::ClobberMemory();
            auto t1 = now();
            RenderTexture::SetActive(&target);
            picture.ReadPixels(Rect(0, 0, Size, Size), 0, 0);
            picture.Apply();
            RenderTexture::SetActive(nullptr);
            benchmark::ClobberMemory();
            auto t2 = now();
            // The clock readings are in seconds as doubles; 0.004 s becomes 4,000,000 ns, the unit
            // RecordTimes expects.
            copies.push_back((t1 - t0).count() * 1e9);
            ours.push_back((t2 - t1).count() * 1e9);
        }
        // With 31 samples, index 15 is the exact middle after sorting. There is no warm-up pass; a
        // slow first pair sorts to the end and hardly moves the median.
        std::sort(ours.begin(), ours.end());
        std::sort(copies.begin(), copies.end());
        // Passes while the read-back takes at most three times the memcpy: 4 ms against 2 ms gives
        // 2 and passes, 7 ms gives 3.5 and fails.
        bench::RecordTimes("read-back 2048² target -> RGBA8 picture / memcpy of the RGBA8 bytes, taken in turn",
                           ours[ours.size() / 2], copies[copies.size() / 2], 3.0);
        ResetEngine();
    }
    bench::Record(reporter, "float picture -> target -> RGBA8, 2048² / memcpy of the float bytes",
                  "BM_CopyAndReadBack8Bit", "BM_MemcpyFloatPicture", 0.0, bench::Limit::Information);
    // Judged from the separate benchmark runs: with no limit kind given, 3.0 is an upper bound.
    bench::Record(reporter, "MarkModified on RGBA8 target 2048² / memcpy of the float bytes",
                  "BM_MarkModified8BitTarget", "BM_MemcpyFloatPicture", 3.0);
    // The results of the Record calls are not used, so a missed limit shows in the figure's line
    // and not in the exit status.
    return 0;
}
