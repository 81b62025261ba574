#pragma once

#include "core/Behaviour.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_Core::Utilities {

/// Clears the children of a transform at once.
class DestroyChildObjects : public eng::Behaviour {
public:
    /// The object whose children go.
    eng::Ref<eng::Transform> parent;

    /// Destroys every child of `parent` now, last first.
    void DestroyChilds();

    static void Reflect(eng::TypeBuilder<DestroyChildObjects>& type) {
        type.Field("parent", &DestroyChildObjects::parent);
    }
};

} // namespace Kestrum::_Core::Utilities
