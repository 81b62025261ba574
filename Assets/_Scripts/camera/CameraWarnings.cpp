/*
 * Logs a component's set-up fault once, using a flag owned by the caller to remember that it was
 * reported.
 */
#include "camera/CameraWarnings.h"

#include <string>

#include "core/Log.h"
#include "core/SceneObject.h"

namespace Kestrum::_CameraSystem {

void CameraWarnings::Once(bool& reported, const eng::Component& component, std::string_view componentName,
                          std::string_view problem) {
    if (reported) return;
    // The flag is the caller's own, so two faults sharing one flag would yield only the first
    // warning.
    reported = true;
    eng::Log::Warning(component.GetSceneObject().Path() + ": " + std::string(componentName) + " " +
                      std::string(problem));
}

} // namespace Kestrum::_CameraSystem
