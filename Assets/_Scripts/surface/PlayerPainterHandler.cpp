#include "surface/PlayerPainterHandler.h"

#include "managers/Level.h"
#include "surface/PaintProgressHandler.h"

namespace Kestrum {

void PlayerPainterHandler::Init(Level& level) {
    ::Painter* p = painter.Get();
    if (!p) return;
    if (eng::SphereBrush* brush = p->MyDecal.Get()) {
        if (_baseRadius < 0.0f) _baseRadius = brush->radius;
        brush->radius = _baseRadius * level.ToolScale();
    }
    // A deformation level's surface is its moved vertices alone: paint would add its offset to vertices already
    // on their targets, so there the painter gets nothing to paint.
    if (level.IsDeformationLevel()) {
        p->SetTarget(nullptr, nullptr, {});
        return;
    }
    // Paint goes only where the level's comparison picture marks: the colour shows inside the picture's outline
    // and nowhere else, and the surface outside it stays where it is.
    if (eng::PaintableTexture* texture = level.targetTexture.Get()) {
        const auto* measure = dynamic_cast<const PaintProgressHandler*>(level.progressHandler.Get());
        texture->SetMask(measure ? measure->comparisonTexture.Get() : nullptr, PaintProgressHandler::MarkedFrom);
    }
    std::vector<eng::Vector3> made;
    if (level.referenceSurface) made = level.referenceSurface->WorldPoints();
    p->SetTarget(level.targetModel.Get(), level.targetTexture.Get(), level.referencePoints, std::move(made));
}

void PlayerPainterHandler::EnableControls(bool enable) {
    PlayerBehaviour::EnableControls(enable);
    if (::Painter* p = painter.Get()) p->Enable(false);
}

void PlayerPainterHandler::Reflect(eng::TypeBuilder<PlayerPainterHandler>& type) {
    type.Field("painter", &PlayerPainterHandler::painter);
}

} // namespace Kestrum
