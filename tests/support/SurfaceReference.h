#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "core/Transform.h"
#include "math/Rect.h"
#include "math/Vector3.h"
#include "mesh/Mesh.h"
#include "render/RenderTexture.h"
#include "render/Texture2D.h"

namespace eng::testing {

/// The plain forms of the deformation and the texture check, step by step as the game describes them: the
/// reference the fast forms are held to, and the baseline of their benchmarks.
namespace reference {

/// The nearest of `points` to `point` by squared distance, the first of equals; `point` itself when none.
inline Vector3 FindClosest(Vector3 point, const std::vector<Vector3>& points) {
    float best = std::numeric_limits<float>::infinity();
    Vector3 closest = point;
    for (const Vector3& candidate : points) {
        const float d = (candidate - point).SqrMagnitude();
        if (d < best) {
            best = d;
            closest = candidate;
        }
    }
    return closest;
}

/// A deformable mesh's state, deformed by scanning every vertex.
struct Deformation {
    std::vector<Vector3> verts;
    std::vector<uint8_t> deformed;
    int writes = 0;

    explicit Deformation(const std::vector<Vector3>& creation) : verts(creation), deformed(creation.size(), 0) {}

    /// One call: `transform` is the mesh object's, `mesh` receives the whole array when something moved.
    bool DeformThePlane(const Transform& transform, Vector3 positionToDeform, const std::vector<Vector3>& targets,
                        float radius, Mesh* mesh = nullptr) {
        const Vector3 p = transform.InverseTransformPoint(positionToDeform);
        const Vector3 s = transform.LossyScale();
        std::vector<Vector3> local(targets.size());
        for (size_t i = 0; i < targets.size(); ++i)
            local[i] = transform.InverseTransformPoint(targets[i]);
        const float r = radius / s.Magnitude() * 1.7320508f;
        const float r2 = r * r;
        bool moved = false;
        for (size_t i = 0; i < verts.size(); ++i) {
            if (deformed[i]) continue;
            const float d2 = (verts[i] - p).SqrMagnitude();
            if (d2 < r2) {
                verts[i] = FindClosest(verts[i], local);
                deformed[i] = 1;
                moved = true;
            }
        }
        if (moved) {
            ++writes;
            if (mesh) mesh->SetVertices(verts);
        }
        return moved;
    }

    /// Walks every flag.
    int CountPaintedVerts() const {
        int n = 0;
        for (uint8_t flag : deformed)
            n += flag;
        return n;
    }
};

/// The texture check's state: the marked list and the previous painted count.
struct TextureCheck {
    std::vector<int> pixelIndices;
    int prevFilledPixelCount = 0;
    int paintedMinDelta = 10;

    /// Every texel of `comparison` with alpha 0.7 or more, in read-out order.
    void BuildPixelIndices(const Texture& comparison) {
        pixelIndices.clear();
        const std::vector<Color> pixels = comparison.GetPixels();
        for (size_t i = 0; i < pixels.size(); ++i)
            if (pixels[i].a >= 0.7f) pixelIndices.push_back(static_cast<int>(i));
    }

    /// The painted texture read back through a render target into an 8-bit picture.
    static std::vector<Color> ReadBack(const Texture& source) {
        RenderTexture* previous = RenderTexture::Active();
        Texture2D picture(source.Width(), source.Height(), TextureFormat::RGBA8);
        RenderTexture* target =
            RenderTexture::GetTemporary(source.Width(), source.Height(), TextureFormat::RGBAFloat, 32);
        RenderTexture::Blit(source, *target);
        RenderTexture::SetActive(target);
        picture.ReadPixels(Rect(0, 0, static_cast<float>(source.Width()), static_cast<float>(source.Height())), 0, 0);
        picture.Apply();
        RenderTexture::SetActive(previous);
        RenderTexture::ReleaseTemporary(target);
        return picture.GetPixels();
    }

    /// One check: the share, and whether paint started (else ended).
    float CheckProgress(const Texture& painted, bool& started) {
        const std::vector<Color> pixels = ReadBack(painted);
        int total = 0, sum = 0;
        size_t next = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const int isPainted = pixels[i].a > 0.5f ? 1 : 0;
            total += isPainted;
            if (!pixelIndices.empty() && static_cast<int>(i) == pixelIndices[next]) {
                sum += isPainted;
                next = next + 1 == pixelIndices.size() ? 0 : next + 1;
            }
        }
        started = total - prevFilledPixelCount > paintedMinDelta;
        prevFilledPixelCount = total;
        return static_cast<float>(sum) / static_cast<float>(pixelIndices.size());
    }
};

} // namespace reference
} // namespace eng::testing
