#include "surface/PlayerPainterSwitch.h"

#include "player/Player.h"
#include "surface/PlayerPainterHandler.h"

namespace Kestrum {

void PlayerPainterSwitch::OnUpdate() {
    const PlayerPainterHandler* handler = GetComponent<PlayerPainterHandler>();
    if (!handler) return;
    ::Painter* painter = handler->painter.Get();
    if (!painter) return;
    const Kestrum::Player* player = handler->Player();
    // A painter the level gave nothing to paint (a deformation level) stays off.
    const bool paint = handler->Enabled() && player && player->IsInputActive() && painter->HasTarget();
    if (painter->Enabled() != paint) painter->Enable(paint);
}

} // namespace Kestrum
