#pragma once

#include "data/TypeRegistry.h"
#include "framework/Singleton.h"

namespace Kestrum::_Core {

/// Global physics tuning: the gravity scale that custom-gravity bodies use when they follow the global scale.
class PhysicsManager : public Kestrum::_Core::Helpers::Singleton<PhysicsManager> {
public:
    float gravityScale = 0.0f;
    float linearDrag = 0.0f;

    static void Reflect(eng::TypeBuilder<PhysicsManager>& type) {
        type.Field("gravityScale", &PhysicsManager::gravityScale).Field("linearDrag", &PhysicsManager::linearDrag);
    }
};

} // namespace Kestrum::_Core
