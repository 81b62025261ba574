/*
 * Answers questions about a level from its references, reading them anew at each call, so nothing
 * is cached. Validate rests on ReferencePointCount, which draws on the same two sources as
 * ReferencePositions. The kind of level follows from the concrete type of progressHandler, not
 * from a flag.
 */
#include "managers/Level.h"

#include <algorithm>
#include <cmath>

#include "surface/DeformerProgressHandler.h"
#include "surface/PaintProgressHandler.h"

bool Level::Validate() const {
    return progressHandler && ReferencePointCount() > 0;
}

std::vector<eng::Vector3> Level::ReferencePositions() const {
    std::vector<eng::Vector3> out;
    const SurfaceDeformation::ReferenceSurface* surface = referenceSurface.Get();
    // Reserves room for missing entries too, so the list may end up shorter than reserved.
    out.reserve(referencePoints.size() + (surface ? surface->LocalPoints().size() : 0));
    for (const auto& point : referencePoints)
        if (const eng::Transform* t = point.Get()) out.push_back(t->Position());
    if (surface) {
        const std::vector<eng::Vector3> made = surface->WorldPoints();
        out.insert(out.end(), made.begin(), made.end());
    }
    return out;
}

size_t Level::ReferencePointCount() const {
    size_t count = 0;
    for (const auto& point : referencePoints)
        if (point) ++count;
    if (const SurfaceDeformation::ReferenceSurface* surface = referenceSurface.Get())
        count += surface->LocalPoints().size();
    return count;
}

float Level::ToolScale() const {
    // Without the finite test, infinity would pass as 10. So 25 gives 10, 0.4 stays 0.4, and 0, -2
    // or NaN give 1.
    return std::isfinite(toolScale) && toolScale > 0.0f ? std::min(toolScale, 10.0f) : 1.0f;
}

bool Level::IsPaintLevel() const {
    // The cast of a null handler is null, so a level without one is neither kind.
    return dynamic_cast<const Kestrum::PaintProgressHandler*>(progressHandler.Get()) != nullptr;
}

bool Level::IsDeformationLevel() const {
    return dynamic_cast<const SurfaceDeformation::DeformerProgressHandler*>(progressHandler.Get()) != nullptr;
}

void Level::Reflect(eng::TypeBuilder<Level>& type) {
    type.Field("targetModel", &Level::targetModel)
        .Field("targetTexture", &Level::targetTexture)
        .Field("progressHandler", &Level::progressHandler)
        .Field("deformableMesh", &Level::deformableMesh)
        .Field("referencePoints", &Level::referencePoints)
        .Field("playerStartPoint", &Level::playerStartPoint)
        .Field("referenceSurface", &Level::referenceSurface)
        .Field("toolScale", &Level::toolScale);
}
