#pragma once

#include "math/LayerMask.h"
#include "math/MathF.h"
#include "math/Vector3.h"
#include "physics/RaycastHit.h"

namespace eng {

/// Whether a query meets trigger colliders.
enum class TriggerQuery {
    Hit,    ///< triggers are met like solid colliders (the default)
    Ignore, ///< triggers are passed through
};

/// The physics world's queries and global settings (Bullet underneath).
///
/// Ray casts report the closest surface within the length whose object's layer is in the mask:
/// - Mesh colliders are two-sided, as Bullet's triangle ray test is by default (no back-face filtering): a ray
///   meets a triangle from either side, and the normal reported always faces the ray's origin. So a ray cast
///   along the player's down direction finds the surface below it on upside-down faces just as on top.
/// - A ray that starts inside a box or sphere collider does not report that collider (Bullet's convex ray test
///   only finds surfaces it enters); it reports what lies beyond, if anything. A ray that starts inside a closed
///   mesh reports the mesh's inside face, since mesh colliders are surfaces, not solids.
/// - A ray that starts exactly on a surface does not report that surface, whichever way it points.
/// - A zero or non-finite direction, a negative, zero or non-finite length give a miss. The direction need not
///   be of unit length (it is normalised); an infinite length stands for 1e6 units.
/// - With automatic syncing on (the default), every query first brings the world up to date with the transforms
///   moved since the last physics step; with it off, queries see the poses of the last step (or of the last
///   SyncTransforms) until the next step.
class Physics {
public:
    /// Casts a ray from `origin` along `direction`; on a hit within `maxDistance` fills `hit` with the closest
    /// surface whose object's layer is in `mask` and returns true.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = math::Infinity, LayerMask mask = LayerMask::Everything(),
                        TriggerQuery triggers = TriggerQuery::Hit);
    /// The same, when only whether something is hit matters.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = math::Infinity,
                        LayerMask mask = LayerMask::Everything(), TriggerQuery triggers = TriggerQuery::Hit);

    /// World gravity in world units per second squared; (0, −9.81, 0) by default.
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);

    /// Whether queries first push pose changes of scene objects into the physics world (on by default). Pose
    /// changes always reach the world before each physics step.
    static bool AutoSyncTransforms();
    static void SetAutoSyncTransforms(bool enabled);
    /// Pushes every pose change of scene objects into the physics world now.
    static void SyncTransforms();

    /// Whether collision callbacks all receive the same collision record, refilled for each call (no copies are
    /// made; a callback that wants to keep the record must copy it). Off by default: each call gets its own.
    static bool ReuseCollisionCallbacks();
    static void SetReuseCollisionCallbacks(bool enabled);

    /// Whether colliders on layers `a` and `b` touch each other (every pair does by default). Ray casts are not
    /// affected: they filter by their own mask.
    static bool LayersCollide(int a, int b);
    static void SetLayerCollision(int a, int b, bool collide);
};

} // namespace eng
