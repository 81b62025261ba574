#include "physics/PhysicsModule.h"

#include "core/FrameLoop.h"
#include "data/TypeRegistry.h"
#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/Rigidbody2D.h"
#include "physics/SphereCollider.h"

namespace eng {

void InstallPhysicsModule() {
    static bool installed = false;
    if (installed) return;
    installed = true;

    TypeRegistry::Register<BoxCollider>("BoxCollider");
    TypeRegistry::Register<SphereCollider>("SphereCollider");
    TypeRegistry::Register<MeshCollider>("MeshCollider");
    TypeRegistry::Register<Rigidbody>("Rigidbody");
    TypeRegistry::Register<Rigidbody2D>("Rigidbody2D");

    FrameLoop::AddPhaseHandler(FramePhase::PhysicsSimulate, [](float step) {
        if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Simulate(step);
    });
    FrameLoop::AddPhaseHandler(FramePhase::PhysicsCallbacks, [](float) {
        if (PhysicsWorld* world = PhysicsWorld::Existing()) world->DispatchCallbacks();
    });
    // Every scene object is gone by now, so the world is empty; a fresh one brings back the default settings.
    FrameLoop::AddResetHandler([] { PhysicsWorld::Reset(); });
}

} // namespace eng
