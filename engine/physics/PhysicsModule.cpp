/*
 * Connects the physics world to the engine's type registry and frame loop. The handlers hold no
 * state of their own: each looks up the current world when it runs, so a world replaced after a
 * reset needs no new registration.
 */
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
    // Never cleared, not even by an engine reset. PhysicsWorld::Get also calls this function
    // whenever it creates a world, and without the guard a second set of handlers would simulate
    // each step twice.
    static bool installed = false;
    if (installed) return;
    installed = true;

    TypeRegistry::Register<BoxCollider>(
        "BoxCollider",
        "A box-shaped collider: a centre and a size in the object's local space, scaled by the object's scale.");
    TypeRegistry::Register<SphereCollider>(
        "SphereCollider", "A sphere-shaped collider: a centre in the object's local space and a radius.");
    TypeRegistry::Register<MeshCollider>(
        "MeshCollider",
        "A static collider made of a triangle mesh: its `mesh`, or else the mesh filter's on the same object.");
    TypeRegistry::Register<Rigidbody>(
        "Rigidbody",
        "A 3D simulated body: mass, gravity switch, kinematic flag, velocities, forces, physics moves and sleep.");
    TypeRegistry::Register<Rigidbody2D>("Rigidbody2D",
                                        "A body held to the x-y plane: it moves along x and y and turns about z only.");

    FrameLoop::AddPhaseHandler(FramePhase::PhysicsSimulate, [](float step) {
        // Existing returns null until something calls PhysicsWorld::Get, so a frame without
        // physics creates no world. Simulate makes one Bullet step of exactly this length, with no
        // substeps.
        if (PhysicsWorld* world = PhysicsWorld::Existing()) world->Simulate(step);
    });
    FrameLoop::AddPhaseHandler(FramePhase::PhysicsCallbacks, [](float) {
        // Works from the contacts that the last Simulate left in the dispatcher.
        if (PhysicsWorld* world = PhysicsWorld::Existing()) world->DispatchCallbacks();
    });
    // Every scene object is gone by now, so the world is empty; a fresh one brings back the default settings.
    FrameLoop::AddResetHandler([] { PhysicsWorld::Reset(); });
}

} // namespace eng
