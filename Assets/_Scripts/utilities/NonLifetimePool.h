#pragma once

#include <deque>
#include <memory>

#include "core/Object.h"
#include "utilities/IObjectPool.h"

namespace Kestrum::_ObjectPooling {

/// A fixed ring: the template is cloned until the pool owns `size` objects, then they are handed out again in
/// turn, the one handed out longest ago first, whether or not it is still in use.
class NonLifetimePool : public IObjectPool {
public:
    /// A new, empty pool. Throws std::invalid_argument for a size below 1.
    static std::unique_ptr<NonLifetimePool> CreatePool(eng::SceneObject& templateObject, int size);

    using IObjectPool::Instantiate;
    eng::SceneObject* Instantiate(eng::Vector3 position, eng::Quaternion rotation, eng::Vector3 scale,
                                  eng::Transform* parent) override;

    /// The template cloned while the pool is below its size.
    eng::Ref<eng::SceneObject> templateObject;
    /// How many objects the pool makes before it recycles them.
    int size = 20;

    /// How many objects the pool holds.
    size_t Count() const { return _pool.size(); }

private:
    NonLifetimePool() = default;
    std::deque<eng::Ref<eng::SceneObject>> _pool;
};

} // namespace Kestrum::_ObjectPooling
