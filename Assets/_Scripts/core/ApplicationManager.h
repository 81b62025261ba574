#pragma once

#include "core/Behaviour.h"
#include "data/TypeRegistry.h"

namespace Kestrum::_Core {

/// Fixes the application's frame rate when it is created: vertical sync off, then the target frame rate.
class ApplicationManager : public eng::Behaviour {
public:
    void OnCreate() override;

    static void Reflect(eng::TypeBuilder<ApplicationManager>& type);

private:
    int targetFrameRate = 60;
};

} // namespace Kestrum::_Core
