#pragma once

#include <deque>
#include <memory>

#include "core/Object.h"
#include "utilities/IObjectPool.h"

namespace Kestrum::_ObjectPooling {

class PoolableObject;

/// A pool whose objects come back: returned objects are handed out again, oldest return first, and the
/// template is cloned only when none is waiting.
class LifetimePool : public IObjectPool, public std::enable_shared_from_this<LifetimePool> {
public:
    /// A new pool with nothing waiting. Its objects hold it weakly, so one that outlives the pool is destroyed
    /// instead of returned.
    static std::shared_ptr<LifetimePool> CreatePool(PoolableObject& templateObject);

    using IObjectPool::Instantiate;
    eng::SceneObject* Instantiate(eng::Vector3 position, eng::Quaternion rotation, eng::Vector3 scale,
                                  eng::Transform* parent) override;

    /// The template whose scene object is cloned.
    eng::Ref<PoolableObject> templateObject;

    /// How many returned objects are waiting (some may since have been destroyed from outside).
    size_t WaitingCount() const { return _destroyedObjects.size(); }

private:
    friend class PoolableObject;
    LifetimePool() = default;
    /// Puts a returned object at the back of the queue.
    void CleanUpObject(PoolableObject& poolableObject);

    std::deque<eng::Ref<PoolableObject>> _destroyedObjects;
};

} // namespace Kestrum::_ObjectPooling
