/*
 * Measures how much of a marked area has been painted by counting texels on the CPU at a fixed
 * interval. Start-up first turns the comparison picture into a sorted list of marked texel
 * positions, and a looping routine then runs the check. Each check counts the painted texture in
 * one pass, giving a total that drives the paint started and ended signals and a marked count that
 * becomes the reported share. The list must be built before the first check, and the previous
 * total carries over between checks.
 */
#include "surface/PaintProgressHandler.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "math/Color32.h"
#include "render/Material.h"
#include "render/RenderTexture.h"

namespace Kestrum {

namespace {

// The check reads the painted texture back through an 8-bit picture, so a texel counts as painted when its
// alpha, rounded to a byte, is above 0.5. That is the same as alpha reaching one threshold, found once from the
// engine's own rounding so both always agree.
bool PaintedThroughBytes(float alpha) {
    // With this division byte 127 gives about 0.498 and fails, while byte 128 gives about 0.502
    // and passes.
    return eng::Color32::FromColor(eng::Color(0, 0, 0, alpha)).a / 255.0f > 0.5f;
}

struct PaintedTest {
    float threshold;
    bool nanPainted;

    // NaN is tested separately because it fails every >= comparison, so the threshold alone could
    // not reproduce its result.
    PaintedTest() : nanPainted(PaintedThroughBytes(std::numeric_limits<float>::quiet_NaN())) {
        // Rounding is monotonic in the alpha, and non-negative floats order like their bit patterns.
        uint32_t lo = 0, hi = 0x3F800000u; // 0 and 1
        // Bisects for the smallest passing bit pattern: everything below lo fails and hi is taken
        // to pass, so the two meet at the threshold.
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            float value;
            std::memcpy(&value, &mid, sizeof value);
            if (PaintedThroughBytes(value))
                hi = mid;
            else
                lo = mid + 1;
        }
        std::memcpy(&threshold, &lo, sizeof threshold);
    }
    bool operator()(float alpha) const { return alpha >= threshold || (nanPainted && alpha != alpha); }
};

const PaintedTest& Painted() {
    // A function-local static runs the search once, on first use.
    static const PaintedTest test;
    return test;
}

// Painted texels among `alpha(i)` for i in [begin, end).
template <class Alpha>
int32_t CountRange(const Alpha& alpha, size_t begin, size_t end, const PaintedTest& painted) {
    int32_t count = 0;
    for (size_t i = begin; i < end; ++i)
        count += painted(alpha(i)) ? 1 : 0;
    return count;
}

} // namespace

const int PaintProgressHandler::DisplacementMap = eng::Material::PropertyToId("_DisplacementMap");

PaintProgressHandler::PaintProgressHandler() {
    hardTarget = 0.65f;
    softTarget = 0.8f;
}

eng::Texture* PaintProgressHandler::CTexture() const {
    eng::MeshRenderer* renderer = meshRenderer.Get();
    return renderer ? renderer->GetMaterial().GetTexture(DisplacementMap) : nullptr;
}

void PaintProgressHandler::OnStart() {
    StartRoutine(StartUp());
}

eng::Routine PaintProgressHandler::StartUp() {
    // The list is finished before CheckLoop is started, so no check from the loop sees it half
    // built.
    BuildPixelIndices();
    co_await eng::NextFrame{};
    StartRoutine(CheckLoop());
}

eng::Routine PaintProgressHandler::CheckLoop() {
    co_await eng::NextFrame{};
    for (;;) {
        const float share = CheckProgress();
        // With the constructor's targets the divisor is 0.65 * 0.8 = 0.52, so a share of 0.26
        // reports 0.5 and a full share about 1.92; nothing is clamped here.
        ProgressChanged(share / (hardTarget * softTarget));
        co_await eng::WaitSeconds{0.2f};
    }
}

void PaintProgressHandler::WarnPicture(const char* reason) {
    if (_warnedPicture) return;
    _warnedPicture = true;
    const eng::Texture2D* picture = comparisonTexture.Get();
    const std::string name = picture && !picture->AssetPath().empty() ? picture->AssetPath() : "(none)";
    eng::Log::Warning(eng::Format("PaintProgressHandler on '{0}': comparison picture {1} {2}; progress stays 0",
                                  GetSceneObject().Path(), name, reason));
}

void PaintProgressHandler::BuildPixelIndices() {
    _pixelIndices.clear();
    // Cleared before the early returns, so a failed rebuild cannot leave an older picture's size
    // in use.
    _comparisonUsable = false;
    _warnedPicture = false;
    const eng::Texture2D* picture = comparisonTexture.Get();
    if (!picture) {
        WarnPicture("cannot be read");
        return;
    }
    _comparisonWidth = picture->Width();
    _comparisonHeight = picture->Height();
    const std::vector<eng::Color> pixels = picture->GetPixels();
    // Walking upwards leaves the list ascending, which the single pass in CountPainted depends on.
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i].a >= MarkedFrom) _pixelIndices.push_back(static_cast<int32_t>(i));
    if (_pixelIndices.empty()) {
        WarnPicture("has no texel with alpha 0.7 or more");
        return;
    }
    _comparisonUsable = true;
}

PaintProgressHandler::Counts PaintProgressHandler::CountPainted(const eng::Texture& painted) {
    const PaintedTest& test = Painted();
    const size_t count = static_cast<size_t>(painted.Width()) * static_cast<size_t>(painted.Height());
    // Flat positions only carry over between equal sizes: index 5 is column 1, row 1 at width 4,
    // but column 5, row 0 at width 8.
    const bool sameSize = painted.Width() == _comparisonWidth && painted.Height() == _comparisonHeight;
    if (_comparisonUsable && !sameSize) WarnPicture("differs in size from the painted texture");
    const bool masked = _comparisonUsable && sameSize;

    // One pass over the texels: the stretches between marked texels are only counted, each marked texel is
    // counted into both totals.
    auto merge = [&](const auto& alpha) {
        // With 6 texels and marks at 1 and 4, this counts [0,1), 1, [2,4), 4 and [5,6). Without a
        // usable mask, from stays 0 and the last range covers the whole texture, so total stays
        // right while sum is 0.
        Counts counts;
        size_t from = 0;
        if (masked)
            for (const int32_t index : _pixelIndices) {
                const size_t at = static_cast<size_t>(index);
                counts.total += CountRange(alpha, from, at, test);
                const int32_t p = test(alpha(at)) ? 1 : 0;
                counts.total += p;
                counts.sum += p;
                from = at + 1;
            }
        counts.total += CountRange(alpha, from, count, test);
        return counts;
    };

    if (const auto* target = dynamic_cast<const eng::RenderTexture*>(&painted)) {
        // The CPU texels are the truth in every backend; reading them is the read-back.
        const eng::Color* texels = const_cast<eng::RenderTexture*>(target)->Pixels();
        return merge([texels](size_t i) { return texels[i].a; });
    }
    if (const auto* picture = dynamic_cast<const eng::Texture2D*>(&painted)) {
        if (const eng::Color* texels = picture->DataFloat()) return merge([texels](size_t i) { return texels[i].a; });
        if (const uint8_t* bytes = picture->Data8()) {
            // A table of the 256 possible alphas saves a division per texel; alpha is the last of
            // each texel's four bytes.
            float alphas[256];
            for (int b = 0; b < 256; ++b)
                alphas[b] = b / 255.0f;
            return merge([bytes, &alphas](size_t i) { return alphas[bytes[i * 4 + 3]]; });
        }
    }
    const std::vector<eng::Color> texels = painted.GetPixels();
    return merge([&texels](size_t i) { return texels[i].a; });
}

float PaintProgressHandler::CheckProgress() {
    Counts counts;
    if (const eng::Texture* painted = CTexture()) {
        counts = CountPainted(*painted);
    } else if (!_warnedNoTexture) {
        _warnedNoTexture = true;
        eng::Log::Warning(eng::Format("PaintProgressHandler on '{0}' finds no painted texture under "
                                      "\"_DisplacementMap\" of its mesh renderer; nothing counts as painted",
                                      GetSceneObject().Path()));
    }
    // Growth must exceed the minimum: at 10, going from 100 to 110 ends paint and 111 starts it.
    // One of the two is raised on every check, not only on a change.
    if (counts.total - _prevFilledPixelCount > paintedMinDelta)
        PaintStarted();
    else
        PaintEnded();
    // Without a texture this becomes 0, so a texture found later counts as growth by its full
    // total.
    _prevFilledPixelCount = counts.total;
    // Avoids dividing zero by zero when nothing is marked.
    if (_pixelIndices.empty()) return 0.0f;
    return static_cast<float>(counts.sum) / static_cast<float>(_pixelIndices.size());
}

void PaintProgressHandler::Reflect(eng::TypeBuilder<PaintProgressHandler>& type) {
    type.Inherit<ProgressHandler>()
        .Field("meshRenderer", &PaintProgressHandler::meshRenderer)
        .Field("paintedMinDelta", &PaintProgressHandler::paintedMinDelta)
        .Field("comparisonTexture", &PaintProgressHandler::comparisonTexture);
}

} // namespace Kestrum
