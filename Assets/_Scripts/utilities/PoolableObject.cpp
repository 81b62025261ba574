/*
 * Retires a pooled object. Locking the weak pointer both tests for the pool and keeps it alive
 * during the return.
 */
#include "utilities/PoolableObject.h"

#include "core/Lifecycle.h"
#include "core/SceneObject.h"
#include "utilities/LifetimePool.h"

namespace Kestrum::_ObjectPooling {

void PoolableObject::DestroyWithPooling() {
    GetSceneObject().SetActive(false);
    if (auto pool = _pool.lock())
        pool->CleanUpObject(*this);
    else
        eng::Destroy(GetSceneObject());
}

} // namespace Kestrum::_ObjectPooling
