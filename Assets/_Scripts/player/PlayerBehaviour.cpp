/*
 * Looks the Player up once at creation and keeps it for Player().
 */
#include "player/PlayerBehaviour.h"

#include "player/Player.h"

namespace Kestrum {

void PlayerBehaviour::OnCreate() {
    VantoBehaviour::OnCreate();
    _player = eng::Ref<Kestrum::Player>(GetComponent<Kestrum::Player>());
}

} // namespace Kestrum
