/*
 * Readies a pooled object for its next use, whether new or recycled.
 */
#include "utilities/IObjectPool.h"

namespace Kestrum::_ObjectPooling {

void IObjectPool::HandOut(eng::SceneObject& object, eng::Vector3 position, eng::Quaternion rotation, eng::Vector3 scale,
                          eng::Transform* parent) {
    // Switching off first makes the enable hook run even on an active object, still at its old
    // place.
    object.SetActive(false);
    object.SetActive(true);
    eng::Transform& transform = object.GetTransform();
    transform.SetParent(parent);
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    transform.SetLocalScale(scale);
}

} // namespace Kestrum::_ObjectPooling
