#include "surface/DeformableMesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "extensions/Vector3s.h"
#include "physics/MeshCollider.h"

namespace SurfaceDeformation {

namespace {
// Below this many targets the plain scan beats the tree.
constexpr size_t TreeFromTargets = 16;

} // namespace

void DeformableMesh::OnCreate() {
    eng::MeshFilter* filter = GetComponent<eng::MeshFilter>();
    if (!filter) {
        eng::Log::Warning(eng::Format("DeformableMesh on '{0}' has no mesh filter; nothing on it can be deformed",
                                      GetSceneObject().Path()));
        return;
    }
    _meshFilter = eng::Ref<eng::MeshFilter>(filter);
    eng::Mesh& mesh = filter->GetMesh();
    _mesh = eng::Ref<eng::Mesh>(mesh);
    _verts = mesh.Vertices();
    _rest = _verts;
    _restNormals = mesh.Normals();
    _restGrid.Clear();
    _maxLift = 0.0f;
    _deformedVerts = std::make_unique<bool[]>(_verts.size());
    _deformedCount = 0;
    _grid.Clear();
}

eng::MeshCollider* DeformableMesh::Collider() {
    eng::MeshCollider* collider = _collider.Get();
    if (!collider || &collider->GetSceneObject() != &GetSceneObject()) {
        collider = GetComponent<eng::MeshCollider>();
        _collider = eng::Ref<eng::MeshCollider>(collider);
    }
    return collider;
}

eng::Vector3 DeformableMesh::RestingPointUnder(eng::Vector3 worldPoint) {
    if (!(_maxLift > 0.0f) || !refreshCollider || !Collider()) return worldPoint;
    // Built at the first use, with the cells of the grid of unmoved vertices (a step has moved something).
    if (!_restGrid.IsBuilt()) _restGrid.Build(_rest, _cellSize);
    const eng::Matrix4x4 toWorld = GetTransform().LocalToWorldMatrix();
    const eng::Vector3 p = toWorld.Inverse().MultiplyPoint3x4(worldPoint);
    // The surface as shown lies at most _maxLift from the surface at rest, so the nearest resting vertex is within
    // that (and a mesh spacing) of the point.
    const float reach = _maxLift * 1.05f + 1e-4f;
    const eng::Vector3 lo(p.x - reach, p.y - reach, p.z - reach), hi(p.x + reach, p.y + reach, p.z + reach);
    int nearest = -1;
    float best = INFINITY;
    _restGrid.Query(lo, hi, [&](int32_t i, const eng::Vector3& at) {
        const float d2 = (at - p).SqrMagnitude();
        if (d2 < best) {
            best = d2;
            nearest = i;
        }
        return false;
    });
    if (nearest < 0) return worldPoint;
    const eng::Vector3 v = _rest[static_cast<size_t>(nearest)];
    eng::Vector3 at = v;
    if (_restNormals.size() == _rest.size()) {
        // Along the resting surface from that vertex, so the point moves smoothly as the carrier does.
        const eng::Vector3 n = _restNormals[static_cast<size_t>(nearest)].Normalized();
        at = p - n * eng::Vector3::Dot(p - v, n);
    }
    return toWorld.MultiplyPoint3x4(at);
}

uint64_t DeformableMesh::NewTargetsKey() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

void DeformableMesh::PrepareTargets(std::span<const eng::Vector3> targetPositions, uint64_t targetsKey) {
    const eng::Transform& transform = GetTransform();
    const bool samePose = _targetsValid && _targetsPose == transform.PoseVersion();
    if (!samePose) {
        _worldToLocal = transform.LocalToWorldMatrix().Inverse();
        _scaleMagnitude = transform.LossyScale().Magnitude();
    }
    const bool sameTargets =
        samePose && _worldTargets.size() == targetPositions.size() &&
        ((targetsKey != 0 && targetsKey == _targetsKey) || targetPositions.empty() ||
         std::memcmp(_worldTargets.data(), targetPositions.data(), targetPositions.size_bytes()) == 0);
    _targetsKey = targetsKey;
    if (sameTargets) return;
    _worldTargets.assign(targetPositions.begin(), targetPositions.end());
    _localTargets.resize(targetPositions.size());
    for (size_t i = 0; i < targetPositions.size(); ++i)
        _localTargets[i] = _worldToLocal.MultiplyPoint3x4(targetPositions[i]);
    _targetsPose = transform.PoseVersion();
    _targetsValid = true;
    if (_localTargets.size() >= TreeFromTargets) _targetTree.Build(_localTargets);
}

float DeformableMesh::CellSize(float r) const {
    if (!std::isfinite(r)) return 1.0f;
    // Cells as wide as the first sphere make a query look at three cells along each axis, which is right for a
    // sparse mesh. On a dense one that block holds far more of the surface than the sphere does, and every unmoved
    // vertex in it is looked at on every step; smaller cells (down to a quarter of the sphere, 9 cells along each
    // axis) keep the block close to the sphere. The surface is taken as that of the bounding box.
    eng::Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    size_t finite = 0;
    for (const eng::Vector3& v : _verts)
        if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) {
            lo = eng::Vector3::Min(lo, v);
            hi = eng::Vector3::Max(hi, v);
            ++finite;
        }
    if (finite == 0) return r;
    const eng::Vector3 e = hi - lo;
    const double area = 2.0 * (double(e.x) * e.y + double(e.y) * e.z + double(e.z) * e.x);
    // About this many vertices to a cell's width of surface.
    constexpr double PerCell = 32.0;
    const double wanted = std::sqrt(PerCell * area / static_cast<double>(finite));
    return static_cast<float>(std::clamp(wanted, 0.25 * r, double(r)));
}

void DeformableMesh::DeformThePlane(eng::Vector3 positionToDeform, std::span<const eng::Vector3> targetPositions,
                                    float radius) {
    Deform(positionToDeform, targetPositions, radius, 0);
}

void DeformableMesh::DeformThePlane(eng::Vector3 positionToDeform, std::span<const eng::Vector3> targetPositions,
                                    float radius, uint64_t targetsKey) {
    Deform(positionToDeform, targetPositions, radius, targetsKey);
}

void DeformableMesh::Deform(eng::Vector3 positionToDeform, std::span<const eng::Vector3> targetPositions, float radius,
                            uint64_t targetsKey) {
    if (_verts.empty() || _deformedCount == VertCount()) return;
    // Nothing is strictly inside a sphere of no (or an undefined) radius.
    if (!(radius * radius > 0.0f)) return;
    PrepareTargets(targetPositions, targetsKey);
    const eng::Vector3 p = _worldToLocal.MultiplyPoint3x4(positionToDeform);
    const float r = radius / _scaleMagnitude * 1.7320508f;
    const float r2 = r * r;
    if (!(r2 > 0.0f)) return;

    if (!_grid.IsBuilt()) {
        _cellSize = CellSize(r);
        _grid.Build(_verts, _cellSize);
        // Work done once a level, with the grid, rather than in the first step that moves something.
        if (eng::Mesh* mesh = Mesh()) mesh->PrepareNormals();
    }
    // The box is a little wider than the sphere so rounding in the distance test can never reach a vertex the
    // box left out; the exact test below decides.
    const float slack = std::abs(r) * 1.0e-3f + (std::abs(p.x) + std::abs(p.y) + std::abs(p.z)) * 1.0e-6f + 1.0e-30f;
    const float reach = r + slack;
    const eng::Vector3 lo(p.x - reach, p.y - reach, p.z - reach), hi(p.x + reach, p.y + reach, p.z + reach);

    _movedIndices.clear();
    _movedPositions.clear();
    const bool useTree = _localTargets.size() >= TreeFromTargets;
    // Where the moved vertices were and are now: all a refresh of the collider has to look at.
    eng::Vector3 movedLo(INFINITY, INFINITY, INFINITY), movedHi(-INFINITY, -INFINITY, -INFINITY);
    // A vertex still in the grid has never moved, so the grid's copy of its creation position is where it is.
    _grid.Query(lo, hi, [&](int32_t i, const eng::Vector3& at) {
        const float d2 = (at - p).SqrMagnitude();
        if (!(d2 < r2)) return false;
        eng::Vector3& v = _verts[i];
        if (useTree) {
            const int nearest = _targetTree.Nearest(v);
            if (nearest >= 0) v = _localTargets[nearest];
        } else {
            v = Vanto::Extensions::Vector3s::FindClosest(v, _localTargets);
        }
        _maxLift = std::max(_maxLift, (v - at).Magnitude());
        movedLo = eng::Vector3::Min(movedLo, eng::Vector3::Min(at, v));
        movedHi = eng::Vector3::Max(movedHi, eng::Vector3::Max(at, v));
        _deformedVerts[i] = true;
        ++_deformedCount;
        _movedIndices.push_back(static_cast<int>(i));
        _movedPositions.push_back(v);
        return true;
    });
    if (!_movedIndices.empty()) WriteMoved(movedLo, movedHi);
}

void DeformableMesh::WriteMoved(eng::Vector3 movedLo, eng::Vector3 movedHi) {
    eng::Mesh* mesh = _mesh.Get();
    if (!mesh || mesh->VertexCount() != VertCount()) {
        // The filter's mesh was replaced behind our back; the working copy still is the truth.
        if (mesh) mesh->SetVertices(_verts);
        return;
    }
    // Only what moved travels on: to the mesh, and from there (as the stretch it spans) to the graphics card.
    mesh->SetVertexSubset(_movedIndices, _movedPositions);
    // The character walks on the mesh collider: it follows the surface every step, refitted around what moved.
    if (!refreshCollider) return;
    if (eng::MeshCollider* collider = Collider()) {
        eng::Bounds changed = eng::Bounds::FromMinMax(movedLo, movedHi);
        // A little wider than the exact box, so rounding in the hierarchy's boxes cannot leave a moved one out.
        changed.Expand(1e-4f * (changed.Size().Magnitude() + 1.0f));
        collider->RefreshMesh(changed);
    }
}

void DeformableMesh::Reflect(eng::TypeBuilder<DeformableMesh>& type) {
    type.Field("refreshCollider", &DeformableMesh::refreshCollider);
}

} // namespace SurfaceDeformation
