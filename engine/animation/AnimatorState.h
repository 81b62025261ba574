#pragma once

#include <string>
#include <vector>

#include "core/Object.h"
#include "render/Sprite.h"

namespace eng {

/// A state of an animator controller. A state may show a list of sprite frames at a frame rate on the sprite
/// renderer of the animator's object; a state without frames only marks where the controller is.
struct AnimatorState {
    std::string name;
    int nameHash = 0;
    /// Sprite frames in playing order (none: the state shows nothing of its own).
    std::vector<Ref<Sprite>> frames;
    /// Frames per second.
    float fps = 12.0f;
    /// Start over after the last frame (otherwise the last frame stays).
    bool loop = true;
};

} // namespace eng
