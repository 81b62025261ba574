/*
 * Switches off the render component found on the same object; without one, nothing happens.
 */
#include "utilities/DisableRendererAtStart.h"

#include "core/SceneObject.h"
#include "render/RenderComponent.h"

namespace Kestrum::_Core::Utilities {

void DisableRendererAtStart::OnStart() {
    if (auto* renderer = GetComponent<eng::RenderComponent>()) renderer->SetEnabled(false);
}

} // namespace Kestrum::_Core::Utilities
