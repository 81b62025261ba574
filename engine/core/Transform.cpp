/*
 * Stores each transform's pose relative to its parent and derives the world pose on demand.
 * Setters write the local fields and mark the whole subtree dirty; the first world query
 * afterwards rebuilds the cached matrix and rotation from the nearest clean ancestor down.
 * World-space setters convert to local values through the parent and then use the local setters.
 * Reparenting also keeps child lists, scene root lists, scene ownership and active state in step.
 */
#include "core/Transform.h"

#include <algorithm>

#include "core/Lifecycle.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "core/detail/CoreInternal.h"

namespace eng {
namespace {
// One counter serves all transforms, so two changes never share a version number.
uint64_t NextPoseVersion() {
    static uint64_t version = 1;
    return ++version;
}

// The scale a matrix applies along each axis of `rotation`: column i of the matrix read along where the rotation
// turns axis i. Exact when the matrix is that rotation times a scale; under a turned parent that stretches, the
// nearest pose without shear.
Vector3 ScaleAlong(const Matrix4x4& m, const Quaternion& rotation) {
    // For a quarter turn about z with scale (2, 3, 1), column 0 is (0, 2, 0) and the turned x axis
    // is (0, 1, 0), so their dot product gives back 2. A mirrored axis comes out negative.
    auto along = [&](int i, const Vector3& axis) {
        Vector4 c = m.GetColumn(i);
        return Vector3::Dot(rotation * axis, Vector3(c.x, c.y, c.z));
    };
    return Vector3(along(0, Vector3::Right()), along(1, Vector3::Up()), along(2, Vector3::Forward()));
}
} // namespace

const std::string& Transform::Name() const {
    return _owner->Name();
}
void Transform::SetName(std::string name) {
    _owner->SetName(std::move(name));
}

void Transform::MarkChanged() {
    // Without recursion: hierarchies built by code may be far deeper than the stack.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Keeps the rule that everything below a dirty transform is dirty too, which lets a clean
        // flag alone vouch for the cached pose. Descendants already dirty are still visited, as
        // each needs a new version.
        t->_dirty = true;
        t->_poseVersion = NextPoseVersion();
        stack.insert(stack.end(), t->_children.begin(), t->_children.end());
    }
}

void Transform::SetLocalPosition(const Vector3& position) {
    _localPosition = position;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    _localRotation = rotation;
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& scale) {
    _localScale = scale;
    MarkChanged();
}

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    _localPosition = position;
    _localRotation = rotation;
    MarkChanged();
}

// Reads the parent's cached values directly, so the parent must be up to date before this call.
void Transform::UpdateWorldPose() const {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
        _localToWorld = _parent->_localToWorld * local;
        _worldRotation = _parent->_worldRotation * _localRotation;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    if (!_dirty) return _localToWorld;
    // A pose change marks the whole subtree, so the ancestors that need updating are the ones up to the first clean
    // one; they are brought up to date from the top down, without recursion.
    if (!_parent || !_parent->_dirty) {
        UpdateWorldPose();
        return _localToWorld;
    }
    std::vector<const Transform*> chain;
    // With a clean root above dirty A, B and C, a query on C collects C, B, A and updates A, B, C.
    // Other dirty branches wait until they are asked for.
    for (const Transform* t = this; t && t->_dirty; t = t->_parent)
        chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->UpdateWorldPose();
    return _localToWorld;
}

Vector3 Transform::Position() const {
    if (!_parent) return _localPosition;
    const Matrix4x4& m = LocalToWorldMatrix();
    return Vector3(m.m[12], m.m[13], m.m[14]);
}

void Transform::SetPosition(const Vector3& position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    if (!_parent) return _localRotation;
    // Called for its side effect: it also refreshes the cached world rotation.
    LocalToWorldMatrix();
    return _worldRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    // World rotation is parent times local, so the parent's inverse on the left yields the local
    // part.
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    if (!_parent) {
        SetLocalPositionAndRotation(position, rotation);
        return;
    }
    SetLocalPositionAndRotation(_parent->InverseTransformPoint(position),
                                Quaternion::Inverse(_parent->Rotation()) * rotation);
}

// Multiplies the scales axis by axis and ignores rotation. A child turned 90 degrees about z under
// a parent scaled (2, 1, 1) still reports that 2 on x, though its x axis lies along the parent's
// y.
Vector3 Transform::LossyScale() const {
    Vector3 scale = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent)
        scale = Vector3::Scale(scale, p->_localScale);
    return scale;
}

void Transform::SetForward(const Vector3& forward) {
    SetRotation(Quaternion::LookRotation(forward, Vector3::Up()));
}

void Transform::SetUp(const Vector3& up) {
    SetRotation(Quaternion::FromToRotation(Vector3::Up(), up) * Rotation());
}

// Undoes position, rotation and scale, computing a new inverse on each call. The direction variant
// below undoes rotation only, and the vector variant leaves out just the position.
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return LocalToWorldMatrix().Inverse().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    return LocalToWorldMatrix().Inverse().MultiplyVector(vector);
}

void Transform::Translate(const Vector3& translation, Space space) {
    if (space == Space::World)
        SetPosition(Position() + translation);
    else
        SetPosition(Position() + TransformDirection(translation));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion delta = Quaternion::Euler(eulerDegrees);
    // The side of the product picks the axes: delta on the right turns about the object's own
    // axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * delta);
    else
        SetRotation(delta * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion delta = Quaternion::AngleAxis(degrees, axis);
    // Turning (3, 0, 0) by 90 degrees about z around (1, 0, 0) takes the offset (2, 0, 0) to (0,
    // 2, 0), so the position becomes (1, 2, 0).
    SetPositionAndRotation(point + delta * (Position() - point), delta * Rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 forward = worldPoint - Position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation is
    // kept.
    if (forward.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

// A transform counts as its own child here, which is how SetParent also refuses to parent an
// object to itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

int Transform::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _owner->GetScene().Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _owner->GetScene()._roots;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts positions after removal: in A, B, C, moving A to 2 gives B, C, A, and
    // larger values do the same.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// An empty path returns this transform. Each level takes the first child with a matching name and
// never goes back, so a second "Arm" holding the wanted "Hand" is not searched.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children)
            if (child->Name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// Leaves the transform in no list at all, so the caller must link it again, as SetParent does.
void Transform::DetachFromParent() {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        _parent = nullptr;
    } else {
        _owner->GetScene().RemoveRoot(*this);
    }
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == _parent) return;
    // A cycle would make every walk up the parents endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Warning(Format("Cannot parent '{0}' under its own descendant '{1}'", _owner->Path(),
                            parent->GetSceneObject().Path()));
        return;
    }
    // The world pose is read before detaching, because clearing the parent changes what these
    // calls return.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Matrix4x4 world = LocalToWorldMatrix();

    DetachFromParent();
    Scene& newScene = parent ? parent->GetSceneObject().GetScene() : _owner->GetScene();
    // Ownership moves while the transform is in neither root list, since MoveSubtree does not
    // update those.
    if (&newScene != &_owner->GetScene()) Scene::MoveSubtree(*_owner, newScene);
    _parent = parent;
    if (parent)
        parent->_children.push_back(this);
    else
        newScene.AddRoot(*this);

    if (keepWorldPose) {
        // The scale comes from the whole matrix relative to the new parent, not axis by axis from scale factors:
        // under a turned parent that stretches, a world axis meets a different parent axis than its own.
        if (parent) {
            _localPosition = parent->InverseTransformPoint(worldPosition);
            _localRotation = Quaternion::Inverse(parent->Rotation()) * worldRotation;
            // Needs the new local rotation set just above. An object of world scale 1 under an
            // unturned parent of scale 2 gets 0.5.
            _localScale = ScaleAlong(parent->LocalToWorldMatrix().Inverse() * world, _localRotation);
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = ScaleAlong(world, _localRotation);
        }
    }
    // Needed even when the local values are kept, because the world pose now follows another
    // parent.
    MarkChanged();
    // The new parent may be inactive (or active where the old one was not).
    detail::LifecycleControl::Refresh(*_owner);
}

} // namespace eng
