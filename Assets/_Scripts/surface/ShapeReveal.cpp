/*
 * Runs a wave that completes a level's unfinished shape or picture. Level start clears the state
 * and subscribes to the progress handler; a high enough progress value calls Begin, which picks
 * the deformation or paint preparation and records what is left to fill and how far away it lies.
 * OnUpdate then turns elapsed time into a radius and Advance applies it, until the time is up.
 * _running and _finished let one wave run per level, and Reset, called as a level opens and
 * closes, clears both.
 */
#include "surface/ShapeReveal.h"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.h"
#include "core/Time.h"
#include "managers/GameManager.h"
#include "managers/Level.h"
#include "mesh/Mesh.h"
#include "paint/PaintableModel.h"
#include "paint/PaintableTexture.h"
#include "render/RenderTexture.h"
#include "render/Texture2D.h"
#include "surface/DeformableMesh.h"
#include "surface/PaintProgressHandler.h"
#include "surface/Painter.h"
#include "surface/ProgressHandler.h"

namespace Kestrum {

namespace {

bool Finite(eng::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Smoothstep: eases at both ends, so 0.25 gives 0.0625 * 2.5 = 0.15625 and 0.5 gives 0.5. The
// clamp makes the result exactly 1 once the front is past, which Advance relies on to drop a
// texel.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

// Leaves _progress alone, so that OnLevelInitialized can still tell whether it has subscribed to
// this handler. _distance and _centre keep old values, which Begin replaces before a wave uses
// them.
void ShapeReveal::Reset() {
    _running = false;
    _finished = false;
    _elapsed = 0.0f;
    _deformable.Reset();
    _paintTexture.Reset();
    _targets.clear();
    _texels.clear();
}

void ShapeReveal::OnLevelInitialized() {
    Reset();
    ::Level* level = Managers::GameManager::PlayedLevel();
    ProgressHandler* progress = level ? level->progressHandler.Get() : nullptr;
    if (progress && !_progress.Is(progress)) {
        // The subscription goes with the level copy.
        progress->OnProgressChanged.Subscribe(this, &ShapeReveal::ProgressChanged);
        _progress = eng::Ref<ProgressHandler>(progress);
    }
}

void ShapeReveal::OnLevelClosed() {
    Reset();
}

void ShapeReveal::ProgressChanged(float progress) {
    if (progress >= Managers::GameManager::ReadyProgress && !_running && !_finished) Begin();
}

void ShapeReveal::Begin() {
    if (_running || _finished) return;
    ::Level* level = Managers::GameManager::PlayedLevel();
    if (!level) return;
    eng::Vector3 centre = level->GetTransform().Position();
    // An origin with a NaN or infinite position would spoil each distance measured from it, so the
    // level's own position stands in.
    if (const eng::Transform* from = origin.Get(); from && Finite(from->Position())) centre = from->Position();
    _centre = centre;
    _elapsed = 0.0f;
    const bool started = level->IsDeformationLevel() ? BeginDeformation(*level, centre)
                         : level->IsPaintLevel()     ? BeginPaint(*level, centre)
                                                     : false;
    _running = started;
    // A failed preparation also counts as finished, so later progress events do not try again;
    // with no level at all, the earlier return leaves both flags clear.
    _finished = !started;
}

bool ShapeReveal::BeginDeformation(::Level& level, eng::Vector3 centre) {
    SurfaceDeformation::DeformableMesh* deformable = level.deformableMesh.Get();
    if (!deformable || deformable->VertCount() == 0) return false;
    _targets = level.ReferencePositions();
    if (_targets.empty()) return false;
    const eng::Transform& pose = deformable->GetTransform();
    float farthest = 0.0f;
    const std::span<const bool> moved = deformable->DeformedVerts();
    const std::vector<eng::Vector3>& verts = deformable->Verts();
    // Only unmoved vertices set the length of the wave, measured in world space like the centre.
    // If every vertex has moved, farthest stays 0 and no wave starts.
    for (size_t i = 0; i < verts.size(); ++i)
        if (!moved[i]) farthest = std::max(farthest, (pose.TransformPoint(verts[i]) - centre).Magnitude());
    if (farthest <= 0.0f) return false;
    _distance = farthest;
    _deformable = eng::Ref<SurfaceDeformation::DeformableMesh>(deformable);
    _targetsKey = SurfaceDeformation::DeformableMesh::NewTargetsKey();
    return true;
}

bool ShapeReveal::BeginPaint(::Level& level, eng::Vector3 centre) {
    eng::PaintableModel* model = level.targetModel.Get();
    eng::PaintableTexture* texture = level.targetTexture.Get();
    ::Painter* brush = painter.Get();
    const auto* measure = dynamic_cast<const PaintProgressHandler*>(level.progressHandler.Get());
    const eng::Texture2D* picture = measure ? measure->comparisonTexture.Get() : nullptr;
    const eng::Mesh* mesh = model ? model->GetMesh() : nullptr;
    if (!texture || !brush || !picture || !mesh || picture->Width() <= 0 || picture->Height() <= 0) return false;
    if (brush->Nearest(centre) < 0) return false; // no reference points (this also brings its positions up to date)
    const std::vector<eng::Vector3>& points = brush->Positions();
    eng::RenderTexture& target = texture->Target();
    const int width = target.Width(), height = target.Height();
    const auto& vertices = mesh->Vertices();
    const auto& uvs = mesh->UVs();
    const auto& triangles = mesh->Triangles();
    if (uvs.size() != vertices.size()) return false;

    // Which texels the picture marks, read at the target's size as the strokes' mask reads it.
    const std::vector<eng::Color> marks = picture->GetPixels();
    const int pw = picture->Width(), ph = picture->Height();
    auto marked = [&](int x, int y) {
        // Scales the texel to picture coordinates by integer division: with a 64 wide picture on a
        // 256 wide target, x = 255 reads column 255 * 64 / 256 = 63.
        const int px = std::min(pw - 1, x * pw / width), py = std::min(ph - 1, y * ph / height);
        return marks[static_cast<size_t>(py) * static_cast<size_t>(pw) + static_cast<size_t>(px)].a >=
               PaintProgressHandler::MarkedFrom;
    };

    // Each covered texel's point on the resting surface, found by walking every triangle's footprint in the
    // texture; the first triangle to cover a texel keeps it.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // NaN means that no surface point has been found. Unmarked texels also stay NaN, which is why
    // the margin pass below asks marked() again.
    std::vector<eng::Vector3> at(count, eng::Vector3(NAN, NAN, NAN));
    const eng::Matrix4x4& toWorld = model->LocalToWorld();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        const eng::Vector2 ua(uvs[a].x * width, uvs[a].y * height), ub(uvs[b].x * width, uvs[b].y * height),
            uc(uvs[c].x * width, uvs[c].y * height);
        // Twice the signed area in texels. Dividing by it cancels the sign, so triangles of either
        // winding work; near zero the division would blow up, so such a triangle is skipped.
        const float area = (ub.x - ua.x) * (uc.y - ua.y) - (uc.x - ua.x) * (ub.y - ua.y);
        if (std::fabs(area) < 1e-12f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({ua.x, ub.x, uc.x}))));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({ua.x, ub.x, uc.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({ua.y, ub.y, uc.y}))));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({ua.y, ub.y, uc.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
                if (Finite(at[i]) || !marked(x, y)) continue;
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Barycentric weights of the texel's centre. For corners (0,0), (4,0) and (0,4)
                // the area is 16, and texel (1,1), centre (1.5,1.5), gets wb = wc = 6 / 16 = 0.375
                // and wa = 0.25.
                const float wb = ((px - ua.x) * (uc.y - ua.y) - (uc.x - ua.x) * (py - ua.y)) / area;
                const float wc = ((ub.x - ua.x) * (py - ua.y) - (px - ua.x) * (ub.y - ua.y)) / area;
                const float wa = 1.0f - wb - wc;
                // The small slack keeps a centre on an edge shared by two triangles from being
                // rejected by both through rounding.
                constexpr float Inside = -1e-4f;
                if (wa < Inside || wb < Inside || wc < Inside) continue;
                at[i] = toWorld.MultiplyPoint3x4(vertices[a] * wa + vertices[b] * wb + vertices[c] * wc);
            }
    }

    // Every marked texel with a surface point gets the offset the painter would give it; marked texels no triangle
    // covers (the margins along the texture's seams) take their nearest covered neighbour's, so bilinear sampling
    // shows no gap.
    const eng::Color* texels = target.Texels();
    const float scale = brush->distanceMultiplier;
    // Alpha -1 marks a texel without an offset; real offsets have alpha 1.
    std::vector<eng::Color> offsets(count, eng::Color(0, 0, 0, -1));
    _texels.clear();
    _distance = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        if (!Finite(at[i])) continue;
        const int nearest = brush->Nearest(at[i]);
        if (nearest < 0) continue;
        const eng::Vector3 d = points[static_cast<size_t>(nearest)] - at[i];
        offsets[i] = eng::Color(scale * d.x, scale * d.y, scale * d.z, 1.0f);
        const float distance = (at[i] - centre).Magnitude();
        _distance = std::max(_distance, distance);
        // Keeps the colour as it is now, because Advance blends from this start each frame and not
        // from its own last result.
        _texels.push_back({static_cast<int32_t>(i), distance, texels[i], offsets[i]});
    }
    constexpr int Margin = 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            if (Finite(at[i]) || !marked(x, y)) continue;
            int best = -1, bestD = 1 << 30;
            for (int dy = -Margin; dy <= Margin; ++dy)
                for (int dx = -Margin; dx <= Margin; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const int n = ny * width + nx;
                    // Takes offsets only from texels covered by a triangle. Since this pass never
                    // writes offsets, filled margin texels cannot pass theirs on and the border
                    // stays within Margin.
                    if (offsets[static_cast<size_t>(n)].a < 0.0f || !Finite(at[static_cast<size_t>(n)])) continue;
                    if (dx * dx + dy * dy < bestD) {
                        bestD = dx * dx + dy * dy;
                        best = n;
                    }
                }
            if (best < 0) continue;
            _texels.push_back({static_cast<int32_t>(i), (at[static_cast<size_t>(best)] - centre).Magnitude(), texels[i],
                               offsets[static_cast<size_t>(best)]});
        }
    if (_texels.empty() || _distance <= 0.0f) return false;
    _paintTexture = eng::Ref<eng::PaintableTexture>(texture);
    return true;
}

void ShapeReveal::Advance(float reach) {
    if (SurfaceDeformation::DeformableMesh* deformable = _deformable.Get())
        deformable->DeformThePlane(_centre, _targets, reach, _targetsKey);
    if (eng::PaintableTexture* texture = _paintTexture.Get()) {
        eng::RenderTexture& target = texture->Target();
        eng::Color* texels = target.Pixels();
        // The lower bound avoids a division by zero when softEdge is 0.
        const float edge = std::max(softEdge * _distance, 1e-4f);
        int lo = target.Height(), hi = -1;
        // Texels the front has passed take their whole offset and leave the list.
        for (size_t k = 0; k < _texels.size();) {
            Texel& texel = _texels[k];
            // With an edge of 2, a texel at distance 6 is untouched at reach 6, half blended at 7
            // and done at 8.
            const float f = Smooth((reach - texel.distance) / edge);
            if (f <= 0.0f) {
                ++k;
                continue;
            }
            const eng::Color& a = texel.from;
            const eng::Color& b = texel.to;
            texels[texel.index] = eng::Color(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                                             std::max(a.a, a.a + (b.a - a.a) * f));
            const int row = texel.index / target.Width();
            lo = std::min(lo, row);
            hi = std::max(hi, row);
            if (f >= 1.0f) {
                // Fills the gap with the last entry instead of shifting the rest. k stays put
                // because the moved entry has yet to be handled, and the blend and row must be
                // worked out before this line, as it overwrites what a and b refer to.
                texel = _texels.back();
                _texels.pop_back();
            } else {
                ++k;
            }
        }
        // lo and hi start as an empty range, so a step that changed no texel marks nothing.
        if (hi >= lo) target.MarkModified(lo, hi - lo + 1);
    }
}

void ShapeReveal::OnUpdate() {
    if (!_running) return;
    if (!_deformable && !_paintTexture) {
        // The level went away under the wave.
        _running = false;
        _finished = true;
        return;
    }
    _elapsed += eng::Time::DeltaTime();
    const float t = duration > 0.0f ? std::min(_elapsed / duration, 1.0f) : 1.0f;
    // The front runs past the farthest point by its own width, so the last texels reach their whole offset.
    const float reach = t * _distance * (1.0f + softEdge) + 1e-4f;
    // With _distance 10 and softEdge 0.2 the last reach is just over 12; the front is 2 wide, so a
    // texel at 10 is complete.
    Advance(reach);
    if (t >= 1.0f) {
        _running = false;
        _finished = true;
    }
}

void ShapeReveal::Reflect(eng::TypeBuilder<ShapeReveal>& type) {
    type.Field("origin", &ShapeReveal::origin)
        .Field("painter", &ShapeReveal::painter)
        .Field("duration", &ShapeReveal::duration)
        .Field("softEdge", &ShapeReveal::softEdge);
}

} // namespace Kestrum
