#include "utilities/LifetimePool.h"

#include "core/Log.h"
#include "data/SceneLoader.h"
#include "utilities/PoolableObject.h"

namespace Kestrum::_ObjectPooling {

std::shared_ptr<LifetimePool> LifetimePool::CreatePool(PoolableObject& templateObject) {
    std::shared_ptr<LifetimePool> pool(new LifetimePool());
    pool->templateObject = eng::Ref<PoolableObject>(templateObject);
    return pool;
}

eng::SceneObject* LifetimePool::Instantiate(eng::Vector3 position, eng::Quaternion rotation, eng::Vector3 scale,
                                            eng::Transform* parent) {
    PoolableObject* object = nullptr;
    // Objects destroyed from outside (their scene unloaded, say) are passed over for good.
    while (!object && !_destroyedObjects.empty()) {
        object = _destroyedObjects.front().Get();
        _destroyedObjects.pop_front();
    }
    if (!object) {
        if (!templateObject) {
            eng::Log::Error("LifetimePool: the template object is gone, so no object can be made");
            return nullptr;
        }
        eng::SceneObject& clone = eng::Instantiate(templateObject->GetSceneObject());
        object = clone.GetComponent<PoolableObject>();
    }
    object->_pool = weak_from_this();
    object->_waiting = false;
    HandOut(object->GetSceneObject(), position, rotation, scale, parent);
    return &object->GetSceneObject();
}

void LifetimePool::CleanUpObject(PoolableObject& poolableObject) {
    // An object returned twice without a hand-out in between waits once, so it is never out twice at a time.
    if (poolableObject._waiting) return;
    poolableObject._waiting = true;
    _destroyedObjects.emplace_back(poolableObject);
}

} // namespace Kestrum::_ObjectPooling
