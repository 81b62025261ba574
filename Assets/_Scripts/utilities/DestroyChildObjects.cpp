#include "utilities/DestroyChildObjects.h"

#include "core/Lifecycle.h"
#include "core/SceneObject.h"

namespace Kestrum::_Core::Utilities {

void DestroyChildObjects::DestroyChilds() {
    if (!parent) return;
    // Last first, reading the count afresh: a destroy hook may itself have removed a sibling.
    for (int i = static_cast<int>(parent->Children().size()) - 1; i >= 0; --i) {
        if (!parent) return;
        const auto& children = parent->Children();
        if (i >= static_cast<int>(children.size())) continue;
        eng::DestroyImmediate(children[static_cast<size_t>(i)]->GetSceneObject());
    }
}

} // namespace Kestrum::_Core::Utilities
