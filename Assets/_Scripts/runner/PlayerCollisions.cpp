#include "runner/PlayerCollisions.h"

#include "core/SceneObject.h"
#include "physics/Collider.h"
#include "runner/ITriggeredByPlayer.h"

namespace Kestrum::_Player {

void PlayerCollisions::OnTriggerEnter(eng::Collider& other) {
    // The touched object reacts before anyone hears of the contact.
    if (auto* triggered = other.GetComponent<Interfaces::ITriggeredByPlayer>()) triggered->Interact();
    OnPlayerTriggerEnter.Raise(other);
}

} // namespace Kestrum::_Player
