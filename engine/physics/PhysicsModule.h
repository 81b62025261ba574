#pragma once

namespace eng {

/// Installs the physics module: registers BoxCollider, SphereCollider, MeshCollider, Rigidbody and Rigidbody2D
/// with the type registry, runs the simulation and its callbacks in every physics step, and resets the physics
/// world with the engine. Calling it again does nothing.
void InstallPhysicsModule();

} // namespace eng
