#pragma once

#include <memory>

#include "core/Behaviour.h"

namespace Kestrum::_ObjectPooling {

class LifetimePool;

/// Marks an object of a lifetime pool: it returns to its pool instead of being destroyed.
class PoolableObject : public eng::Behaviour {
public:
    /// Sets the pool to return to (for objects made outside the pool's hand-out).
    void InitializeWithPool(const std::shared_ptr<LifetimePool>& pool) { _pool = pool; }
    /// Deactivates the object and returns it to its pool; an object without a (live) pool is destroyed.
    void DestroyWithPooling();

private:
    friend class LifetimePool;
    std::weak_ptr<LifetimePool> _pool;
    bool _waiting = false;
};

} // namespace Kestrum::_ObjectPooling
