#pragma once

#include "core/SceneObject.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

namespace Kestrum::_ObjectPooling {

/// Hands out copies of a template scene object. Each form places the object under `parent` (none: the top
/// level) at a world position and rotation with a local scale; what a form does not take is the origin, the
/// identity rotation and a scale of one. Null when the pool cannot make an object (its template is gone).
class IObjectPool {
public:
    virtual ~IObjectPool() = default;

    virtual eng::SceneObject* Instantiate(eng::Vector3 position, eng::Quaternion rotation, eng::Vector3 scale,
                                          eng::Transform* parent) = 0;
    eng::SceneObject* Instantiate(eng::Transform* parent) {
        return Instantiate(eng::Vector3::Zero(), eng::Quaternion::Identity(), eng::Vector3::One(), parent);
    }
    eng::SceneObject* Instantiate(eng::Vector3 position, eng::Transform* parent) {
        return Instantiate(position, eng::Quaternion::Identity(), eng::Vector3::One(), parent);
    }
    eng::SceneObject* Instantiate(eng::Vector3 position, eng::Quaternion rotation, eng::Transform* parent) {
        return Instantiate(position, rotation, eng::Vector3::One(), parent);
    }
    eng::SceneObject* Instantiate(eng::Vector3 position, eng::Vector3 scale, eng::Transform* parent) {
        return Instantiate(position, eng::Quaternion::Identity(), scale, parent);
    }

protected:
    /// The hand-out steps both pools share: the disable and enable hooks run on every hand-out (a fresh clone
    /// too), then the object is re-parented and placed.
    static void HandOut(eng::SceneObject& object, eng::Vector3 position, eng::Quaternion rotation, eng::Vector3 scale,
                        eng::Transform* parent);
};

} // namespace Kestrum::_ObjectPooling
