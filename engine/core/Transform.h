#pragma once

#include <string_view>
#include <vector>

#include "core/Object.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

namespace eng {

class SceneObject;

/// Which frame a translation or rotation is expressed in.
enum class Space { World, Self };

/// Position, rotation and scale of a scene object, relative to its parent; the world pose is derived and cached.
class Transform final : public Object {
public:
    /// The scene object this transform belongs to.
    SceneObject& GetSceneObject() const { return *_owner; }
    const std::string& Name() const override;
    void SetName(std::string name) override;

    /// Pose relative to the parent.
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale);
    /// Local rotation as Euler angles in degrees, each in [0, 360).
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    /// Sets local position and rotation together (one change notification).
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    /// Pose in world space.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// Sets world position and rotation together.
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    /// World scale as the product of the local scales (exact only without rotated, non-uniform parents).
    Vector3 LossyScale() const;

    /// The object's axes in world space.
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    /// Turns the object so its forward axis points along `forward` (up hint: world up).
    void SetForward(const Vector3& forward);
    /// Turns the object so its up axis points along `up` with the smallest rotation.
    void SetUp(const Vector3& up);

    /// Matrices between local and world space.
    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    /// Point, direction (rotation only) and vector (rotation and scale) conversions.
    Vector3 TransformPoint(const Vector3& point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    Vector3 TransformVector(const Vector3& vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }
    Vector3 InverseTransformVector(const Vector3& vector) const;

    /// Moves by `translation` in world space or along the object's own axes.
    void Translate(const Vector3& translation, Space space = Space::Self);
    /// Rotates by Euler angles in degrees about world axes or the object's own axes.
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    /// Rotates about `axis` through `point` (world space) by `degrees`.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    /// Turns the forward axis toward a world point.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::Up());

    /// The parent, or null for a root.
    Transform* Parent() const { return _parent; }
    /// Re-parents; with `keepWorldPose` the world pose stays and the local pose is recomputed. A parent inside
    /// this transform's own subtree is refused with a warning.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    /// The top of this transform's hierarchy.
    Transform& Root();
    /// Ordered children.
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    /// Position among the parent's children (or the scene's roots).
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Whether `other` is this transform or one of its ancestors.
    bool IsChildOf(const Transform& other) const;
    /// Finds a descendant by a slash-separated path of names ("Body/Wheel"), or null.
    Transform* Find(std::string_view path) const;

    /// Grows on every pose change of this transform or an ancestor; lets other systems notice moves cheaply.
    uint64_t PoseVersion() const { return _poseVersion; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class detail::LifecycleControl;
    explicit Transform(SceneObject& owner) : _owner(&owner) {}
    void MarkChanged();
    void UpdateWorldPose() const;
    void DetachFromParent();

    SceneObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition = Vector3::Zero();
    Quaternion _localRotation = Quaternion::Identity();
    Vector3 _localScale = Vector3::One();
    mutable Matrix4x4 _localToWorld = Matrix4x4::Identity();
    mutable Quaternion _worldRotation = Quaternion::Identity();
    mutable bool _dirty = true;
    uint64_t _poseVersion = 1;
};

} // namespace eng
