#include "surface/PlayerPainterHandler.h"

#include "managers/Level.h"

namespace Kestrum {

void PlayerPainterHandler::Init(Level& level) {
    if (::Painter* p = painter.Get())
        p->SetTarget(level.targetModel.Get(), level.targetTexture.Get(), level.referencePoints);
}

void PlayerPainterHandler::EnableControls(bool enable) {
    PlayerBehaviour::EnableControls(enable);
    if (::Painter* p = painter.Get()) p->Enable(false);
}

void PlayerPainterHandler::Reflect(eng::TypeBuilder<PlayerPainterHandler>& type) {
    type.Field("painter", &PlayerPainterHandler::painter);
}

} // namespace Kestrum
