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
/// - Boxes and spheres are met exactly (slab test, quadratic): the point lies on the surface and the normal is
///   the face's or the radial one, to float precision, in the shape's own turned and scaled axes.
/// - Mesh colliders are met on their front faces only by default: a triangle counts when the ray's origin lies on
///   the side its face normal, Cross(b - a, c - a) in the mesh's own space, points to. So a ray from below an
///   up-facing floor, or from inside a closed mesh, passes through. With RaysHitBackFaces on, triangles count
///   from either side, and the normal reported faces the ray's origin.
/// - A ray that starts inside a box or sphere collider does not report that collider; it reports what lies
///   beyond, if anything.
/// - A ray that starts exactly on a box or sphere does not report that surface, whichever way it points.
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

    /// Whether ray casts meet mesh triangles from behind as well as from the front (off by default).
    static bool RaysHitBackFaces();
    static void SetRaysHitBackFaces(bool enabled);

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
