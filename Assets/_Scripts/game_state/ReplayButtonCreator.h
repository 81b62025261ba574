#pragma once

#include "core/Object.h"
#include "core/SceneObject.h"
#include "data/TypeRegistry.h"
#include "game_state/LoseReaction.h"

namespace Kestrum::_GameStateControl {

/// Shows the replay button on a lose and hides it on a reset.
class ReplayButtonCreator : public LoseReaction<ReplayButtonCreator> {
public:
    static void Reflect(eng::TypeBuilder<ReplayButtonCreator>& type) {
        type.Field("replayButton", &ReplayButtonCreator::replayButton);
    }

private:
    friend class LoseReaction<ReplayButtonCreator>;
    void LoseGame() {
        if (replayButton) replayButton->SetActive(true);
    }
    void ResetResult() {
        if (replayButton) replayButton->SetActive(false);
    }

    eng::Ref<eng::SceneObject> replayButton;
};

} // namespace Kestrum::_GameStateControl
