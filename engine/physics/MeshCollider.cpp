#include "physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "physics/BulletConvert.h"
#include "mesh/MeshFilter.h"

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
    Mesh* source = SourceMesh(mesh, GetSceneObject());
    _builtFrom = Ref<Mesh>(source);
    if (source) SetTriangles(source->Vertices(), source->Triangles());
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
    size_t badIndex = 0, degenerate = 0;
    for (size_t t = 0; t < triangleCount; ++t) {
        const int i0 = indices[3 * t], i1 = indices[3 * t + 1], i2 = indices[3 * t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) {
            ++badIndex;
            continue;
        }
        const Vector3 &a = positions[i0], &b = positions[i1], &c = positions[i2];
        if (!bullet::IsFinite(a) || !bullet::IsFinite(b) || !bullet::IsFinite(c) || !HasArea(a, b, c)) {
            ++degenerate;
            continue;
        }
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
    if (degenerate > 0)
        Log::Warning(Format("MeshCollider on '{0}': {1} triangles have no area or a non-finite corner; they are "
                            "left out",
                            GetSceneObject().Path(), degenerate));

    ReleaseShape();
    _hierarchy.reset();
    _meshInterface.reset();
    _positions = std::move(positions);
    _indices = std::move(usable);
    if (sources.size() == triangleCount) sources.clear();
    _sourceTriangles = std::move(sources);
    _given = true;
    ClearWarning();
    ShapeChanged();
}

int MeshCollider::SourceTriangle(int usable) const {
    if (usable < 0 || usable >= TriangleCount()) return -1;
    return _sourceTriangles.empty() ? usable : _sourceTriangles[static_cast<size_t>(usable)];
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& worldScale) {
    if (_indices.empty()) {
        // A collider that has not been given its triangles yet waits quietly.
        if (_given) WarnOnce("the mesh has no usable triangles; the collider stays out of the world");
        return nullptr;
    }
    if (!(worldScale.x != 0.0f && worldScale.y != 0.0f && worldScale.z != 0.0f) || !bullet::IsFinite(worldScale))
        return nullptr;
    if (!_hierarchy) {
        static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "vertex positions are handed to Bullet in place");
        _meshInterface = std::make_unique<btTriangleIndexVertexArray>(
            TriangleCount(), _indices.data(), static_cast<int>(3 * sizeof(int)), static_cast<int>(_positions.size()),
            reinterpret_cast<btScalar*>(_positions.data()), static_cast<int>(sizeof(Vector3)));
        const bool compressed = TriangleCount() < CompressedTriangleLimit;
        _hierarchy = std::make_unique<btBvhTriangleMeshShape>(_meshInterface.get(), compressed, true);
    }
    // The scaled wrapper lets a scale change reuse the hierarchy instead of rebuilding it.
    return std::make_unique<btScaledBvhTriangleMeshShape>(_hierarchy.get(), bullet::ToBt(worldScale));
}

} // namespace eng
