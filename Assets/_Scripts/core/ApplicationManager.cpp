#include "core/ApplicationManager.h"

#include "core/Application.h"

namespace Kestrum::_Core {

void ApplicationManager::OnCreate() {
    // Sync first: with vertical sync on, the target frame rate would be ignored.
    eng::Application::SetVSyncCount(0);
    eng::Application::SetTargetFrameRate(targetFrameRate);
}

void ApplicationManager::Reflect(eng::TypeBuilder<ApplicationManager>& type) {
    type.Field("targetFrameRate", &ApplicationManager::targetFrameRate);
}

} // namespace Kestrum::_Core
