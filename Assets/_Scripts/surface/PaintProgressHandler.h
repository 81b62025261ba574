#pragma once

#include <cstdint>
#include <vector>

#include "core/Object.h"
#include "core/Routine.h"
#include "data/TypeRegistry.h"
#include "render/MeshRenderer.h"
#include "render/Texture.h"
#include "render/Texture2D.h"
#include "surface/ProgressHandler.h"

namespace Kestrum {

/// Progress of a paint level: every 0.2 s of game time, the share of the comparison picture's marked texels
/// (alpha 0.7 or more) that are painted (alpha above 0.5 at 8-bit precision) in the level model's painted
/// texture, with paint started while the painted area grows by more than paintedMinDelta texels between checks.
/// A comparison picture that is missing, marks nothing or differs in size from the painted texture gives a share
/// of 0 (with one warning naming the picture).
class PaintProgressHandler : public ProgressHandler {
public:
    /// The comparison picture: its alpha marks the texels that have to be painted.
    eng::Ref<eng::Texture2D> comparisonTexture;
    /// The alpha from which a texel of the comparison picture is marked.
    static constexpr float MarkedFrom = 0.7f;

    PaintProgressHandler();

    /// The painted texture: what the renderer's own material holds under "_DisplacementMap", or null.
    eng::Texture* CTexture() const;
    /// The painted share of the marked texels (0 to 1); raises paint started or paint ended.
    float CheckProgress();
    /// Builds the marked list from the comparison picture (done once, at the first frame).
    void BuildPixelIndices();
    /// Ascending flat positions (row by row from the bottom) of the marked texels.
    const std::vector<int32_t>& PixelIndices() const { return _pixelIndices; }

    /// Starts the checks: builds the marked list, then checks one frame later and every 0.2 s after.
    void OnStart() override;

    static void Reflect(eng::TypeBuilder<PaintProgressHandler>& type);

private:
    struct Counts {
        int32_t total = 0; // painted texels in the whole texture
        int32_t sum = 0;   // painted texels among the marked ones
    };
    /// The shader-property identifier of "_DisplacementMap".
    static const int DisplacementMap;

    eng::Routine StartUp();
    eng::Routine CheckLoop();
    Counts CountPainted(const eng::Texture& painted);
    void WarnPicture(const char* reason);

    eng::Ref<eng::MeshRenderer> meshRenderer;
    int32_t paintedMinDelta = 10;
    int32_t _prevFilledPixelCount = 0;
    std::vector<int32_t> _pixelIndices;
    int _comparisonWidth = 0;
    int _comparisonHeight = 0;
    bool _comparisonUsable = false;
    bool _warnedPicture = false;
    bool _warnedNoTexture = false;
};

} // namespace Kestrum
