#pragma once

#include <vector>

#include "core/Behaviour.h"
#include "core/Object.h"
#include "data/TypeRegistry.h"

namespace eng {
class Sprite;
class SpriteRenderer;
} // namespace eng

namespace Kestrum::_Core::Utilities {

/// Shows one of a list of sprites, picked at random at the first frame.
class SpriteRandomization : public eng::Behaviour {
public:
    void OnStart() override;

    static void Reflect(eng::TypeBuilder<SpriteRandomization>& type);

private:
    std::vector<eng::Ref<eng::Sprite>> sprites;
    eng::Ref<eng::SpriteRenderer> _sprRenderer;
};

} // namespace Kestrum::_Core::Utilities
