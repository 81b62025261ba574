/*
 * Picks one entry of the sprite list on start and puts it on the renderer, or warns and leaves the
 * object as it was.
 */
#include "utilities/SpriteRandomization.h"

#include "core/Log.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"

namespace Kestrum::_Core::Utilities {

void SpriteRandomization::OnStart() {
    _sprRenderer = eng::Ref<eng::SpriteRenderer>(GetComponent<eng::SpriteRenderer>());
    if (!_sprRenderer || sprites.empty()) {
        eng::Log::Warning(GetSceneObject().Path() + ": SpriteRandomization needs a sprite renderer and at least one "
                                                    "sprite");
        return;
    }
    // The index relies on Range leaving out its upper bound: three sprites must give 0, 1 or 2.
    _sprRenderer->sprite = sprites[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(sprites.size())))];
}

void SpriteRandomization::Reflect(eng::TypeBuilder<SpriteRandomization>& type) {
    type.Field("sprites", &SpriteRandomization::sprites);
}

} // namespace Kestrum::_Core::Utilities
