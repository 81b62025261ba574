#include "physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "mesh/MeshFilter.h"
#include "physics/BulletConvert.h"

namespace eng {
namespace {
// Bullet's compressed hierarchy numbers triangles with 21 bits; bigger meshes use the uncompressed one.
constexpr int CompressedTriangleLimit = 1 << 21;

bool HasArea(const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    return n.SqrMagnitude() > 0.0f;
}
} // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& type) {
    type.Field("mesh", &MeshCollider::mesh);
    type.Property<bool>("isTrigger", &MeshCollider::IsTrigger, &MeshCollider::SetTrigger);
}

namespace {
Mesh* SourceMesh(const Ref<Mesh>& mesh, const SceneObject& object) {
    if (Mesh* m = mesh.Get()) return m;
    if (auto* filter = object.GetComponent<MeshFilter>()) return filter->GetMeshIfAny();
    return nullptr;
}
} // namespace

void MeshCollider::SetMesh(Ref<Mesh> source) {
    mesh = source;
    BeforeSync();
}

void MeshCollider::RefreshMesh() {
    Refresh(nullptr);
}

void MeshCollider::RefreshMesh(const Bounds& changed) {
    Refresh(&changed);
}

void MeshCollider::Refresh(const Bounds* changed) {
    Mesh* source = SourceMesh(mesh, GetSceneObject());
    if (source && _hierarchy && _fromMesh && _builtFrom.Is(source) && _builtLayout == source->LayoutVersion()) {
        // A range the mesh itself recorded since the last refresh bounds the change as well as a caller's box.
        const Mesh::PositionChange& recorded = source->LastPositionChange();
        const bool knownRange = recorded.since != 0 && recorded.since == _syncedVersion;
        Bounds known;
        if (!changed && knownRange) {
            known = Bounds::FromMinMax(recorded.min, recorded.max);
            known.Expand(1e-4f * (known.Size().Magnitude() + 1.0f)); // the box's own rounding
            changed = &known;
        }
        const int first = knownRange ? recorded.first : 0;
        const int count = knownRange ? recorded.count : static_cast<int>(source->Vertices().size());
        if (Refit(*source, changed, first, count)) {
            _syncedVersion = source->Version();
            return;
        }
    }
    _builtFrom = Ref<Mesh>(source);
    if (!source) return;
    SetTriangles(source->Vertices(), source->Triangles());
    _fromMesh = true;
    _builtLayout = source->LayoutVersion();
    _syncedVersion = source->Version();
}

bool MeshCollider::Refit(const Mesh& source, const Bounds* changed, int first, int count) {
    const std::vector<Vector3>& positions = source.Vertices();
    const std::vector<int>& indices = source.Triangles();
    if (positions.size() != _positions.size() || HierarchyCount() >= CompressedTriangleLimit) return false;
    if (_usesOfVertex.empty()) {
        // Which triangles use each vertex, once per set of triangles, so a move looks only at its neighbours.
        _usesOfVertex.assign(positions.size() + 1, 0);
        for (int index : indices)
            ++_usesOfVertex[static_cast<size_t>(index) + 1];
        for (size_t v = 1; v < _usesOfVertex.size(); ++v)
            _usesOfVertex[v] += _usesOfVertex[v - 1];
        _trianglesOfVertex.resize(indices.size());
        std::vector<int> next(_usesOfVertex.begin(), _usesOfVertex.end() - 1);
        for (size_t i = 0; i < indices.size(); ++i)
            _trianglesOfVertex[static_cast<size_t>(next[static_cast<size_t>(indices[i])]++)] = static_cast<int>(i / 3);
    }
    // The hierarchy holds every triangle with finite corners, those without area too (a ray never hits them), so a
    // step that collapses triangles or opens them up again refits; only a corner turning non-finite (or finite
    // again) needs a new build. Vertices that did not move are passed over.
    int areaChange = 0;
    for (int v = first; v < first + count; ++v) {
        // Compared by their bits, so a position that stays NaN counts as still.
        if (std::memcmp(&positions[static_cast<size_t>(v)], &_positions[static_cast<size_t>(v)], sizeof(Vector3)) == 0)
            continue;
        for (int n = _usesOfVertex[static_cast<size_t>(v)]; n < _usesOfVertex[static_cast<size_t>(v) + 1]; ++n) {
            const auto t = static_cast<size_t>(_trianglesOfVertex[static_cast<size_t>(n)]);
            const Vector3 &a = positions[static_cast<size_t>(indices[3 * t])],
                          &b = positions[static_cast<size_t>(indices[3 * t + 1])],
                          &c = positions[static_cast<size_t>(indices[3 * t + 2])];
            const bool finite = bullet::IsFinite(a) && bullet::IsFinite(b) && bullet::IsFinite(c);
            if (finite != (_usable[t] != 0)) return false;
            const uint8_t area = finite && HasArea(a, b, c) ? 1 : 0;
            if (area != _hasArea[t]) {
                areaChange += area ? 1 : -1;
                _hasArea[t] = area;
            }
        }
    }
    _areaTriangles += areaChange;
    if (areaChange < 0 && !_warnedDegenerate) {
        _warnedDegenerate = true;
        Log::Warning(Format("MeshCollider on '{0}': {1} triangles have no area; rays pass through them",
                            GetSceneObject().Path(), HierarchyCount() - TriangleCount()));
    }
    // Same count, so the copy stays where Bullet reads it.
    std::copy(positions.begin() + first, positions.begin() + first + count, _positions.begin() + first);
    const Bounds whole = source.GetBounds();
    // Bullet quantises node boxes over the fitted box grown by one unit; half of that is room the mesh may grow
    // into (and covers the rounding of the bounds) before the whole range has to be fitted again.
    const Vector3 slack(0.5f, 0.5f, 0.5f);
    const Vector3 roomMin = _fittedMin - slack, roomMax = _fittedMax + slack;
    const Vector3 lo = whole.Min(), hi = whole.Max();
    const bool inside = lo.x >= roomMin.x && lo.y >= roomMin.y && lo.z >= roomMin.z && hi.x <= roomMax.x &&
                        hi.y <= roomMax.y && hi.z <= roomMax.z;
    if (changed && inside) {
        // Only the nodes overlapping the change are fitted again; the quantisation range stays.
        const Vector3 cmin = Vector3::Max(changed->Min(), roomMin), cmax = Vector3::Min(changed->Max(), roomMax);
        _hierarchy->partialRefitTree(bullet::ToBt(cmin), bullet::ToBt(cmax));
        // Bullet refits only the subtrees the box overlaps, not the nodes above them, whose boxes would then miss
        // a triangle that moved out of them; those few are fitted to their children again, from the bottom up.
        btOptimizedBvh* tree = _hierarchy->getOptimizedBvh();
        if (_upperNodes.empty()) {
            const int nodes = tree->getQuantizedNodeArray().size();
            std::vector<uint8_t> inSubtree(static_cast<size_t>(nodes), 0);
            const BvhSubtreeInfoArray& subtrees = tree->getSubtreeInfoArray();
            for (int i = 0; i < subtrees.size(); ++i)
                for (int n = subtrees[i].m_rootNodeIndex;
                     n < subtrees[i].m_rootNodeIndex + subtrees[i].m_subtreeSize && n < nodes; ++n)
                    inSubtree[static_cast<size_t>(n)] = 1;
            for (int n = nodes - 1; n >= 0; --n)
                if (!inSubtree[static_cast<size_t>(n)]) _upperNodes.push_back(n);
            if (_upperNodes.empty()) _upperNodes.push_back(-1); // looked: there are none
        }
        for (int n : _upperNodes)
            if (n >= 0) tree->updateBvhNodes(_meshInterface.get(), n, n + 1, 0);
    } else {
        _fittedMin = lo;
        _fittedMax = hi;
        _hierarchy->refitTree(bullet::ToBt(lo), bullet::ToBt(hi));
    }
    // The world's box of the shape follows the new surface.
    ReleaseShape();
    ShapeChanged();
    return true;
}

void MeshCollider::BeforeSync() {
    Mesh* source = SourceMesh(mesh, GetSceneObject());
    if (source && _builtFrom.Is(source)) return;
    if (!source) return; // triangles given directly stay until a mesh turns up
    RefreshMesh();
}

void MeshCollider::OnEnable() {
    BeforeSync();
    Collider::OnEnable();
}

void MeshCollider::SetTriangles(std::vector<Vector3> positions, std::vector<int> indices) {
    std::vector<int> usable;
    std::vector<int> sources;
    usable.reserve(indices.size() - indices.size() % 3);
    const int vertexCount = static_cast<int>(positions.size());
    const size_t triangleCount = indices.size() / 3;
    size_t badIndex = 0, nonFinite = 0, degenerate = 0;
    std::vector<uint8_t> hasArea(triangleCount, 0);
    for (size_t t = 0; t < triangleCount; ++t) {
        const int i0 = indices[3 * t], i1 = indices[3 * t + 1], i2 = indices[3 * t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) {
            ++badIndex;
            continue;
        }
        const Vector3 &a = positions[i0], &b = positions[i1], &c = positions[i2];
        if (!bullet::IsFinite(a) || !bullet::IsFinite(b) || !bullet::IsFinite(c)) {
            ++nonFinite;
            continue;
        }
        // Kept without area too: it can never be hit, and a deforming mesh may open it up again by a refit.
        if (HasArea(a, b, c))
            hasArea[t] = 1;
        else
            ++degenerate;
        usable.insert(usable.end(), {i0, i1, i2});
        sources.push_back(static_cast<int>(t));
    }
    if (indices.size() % 3 != 0)
        Log::Warning(Format("MeshCollider on '{0}': {1} indices do not make whole triangles; the last {2} are "
                            "ignored",
                            GetSceneObject().Path(), indices.size(), indices.size() % 3));
    if (badIndex > 0)
        Log::Warning(Format("MeshCollider on '{0}': {1} triangles refer to vertices outside the {2} given; they are "
                            "left out",
                            GetSceneObject().Path(), badIndex, vertexCount));
    if (nonFinite > 0)
        Log::Warning(Format("MeshCollider on '{0}': {1} triangles have a non-finite corner; they are left out",
                            GetSceneObject().Path(), nonFinite));
    // A deforming mesh collapses triangles all the time; one word per collider is enough.
    if (degenerate > 0 && !_warnedDegenerate) {
        _warnedDegenerate = true;
        Log::Warning(Format("MeshCollider on '{0}': {1} triangles have no area; rays pass through them",
                            GetSceneObject().Path(), degenerate));
    }

    ReleaseShape();
    _hierarchy.reset();
    _meshInterface.reset();
    _positions = std::move(positions);
    _indices = std::move(usable);
    _usable.assign(triangleCount, 0);
    for (int t : sources)
        _usable[static_cast<size_t>(t)] = 1;
    _hasArea = std::move(hasArea);
    _areaTriangles = static_cast<int>(sources.size() - degenerate);
    _usesOfVertex.clear();
    _trianglesOfVertex.clear();
    _upperNodes.clear();
    if (sources.size() == triangleCount) sources.clear();
    _sourceTriangles = std::move(sources);
    _given = true;
    _fromMesh = false;
    ClearWarning();
    ShapeChanged();
}

int MeshCollider::SourceTriangle(int usable) const {
    if (usable < 0 || usable >= HierarchyCount()) return -1;
    return _sourceTriangles.empty() ? usable : _sourceTriangles[static_cast<size_t>(usable)];
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& worldScale) {
    if (_indices.empty() || _areaTriangles == 0) {
        // A collider that has not been given its triangles yet waits quietly.
        if (_given) WarnOnce("the mesh has no usable triangles; the collider stays out of the world");
        return nullptr;
    }
    if (!(worldScale.x != 0.0f && worldScale.y != 0.0f && worldScale.z != 0.0f) || !bullet::IsFinite(worldScale))
        return nullptr;
    if (!_hierarchy) {
        static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "vertex positions are handed to Bullet in place");
        _meshInterface = std::make_unique<btTriangleIndexVertexArray>(
            HierarchyCount(), _indices.data(), static_cast<int>(3 * sizeof(int)), static_cast<int>(_positions.size()),
            reinterpret_cast<btScalar*>(_positions.data()), static_cast<int>(sizeof(Vector3)));
        const bool compressed = HierarchyCount() < CompressedTriangleLimit;
        _hierarchy = std::make_unique<btBvhTriangleMeshShape>(_meshInterface.get(), compressed, true);
        _fittedMin = bullet::FromBt(_hierarchy->getLocalAabbMin());
        _fittedMax = bullet::FromBt(_hierarchy->getLocalAabbMax());
    }
    // The scaled wrapper lets a scale change reuse the hierarchy instead of rebuilding it.
    return std::make_unique<btScaledBvhTriangleMeshShape>(_hierarchy.get(), bullet::ToBt(worldScale));
}

} // namespace eng
