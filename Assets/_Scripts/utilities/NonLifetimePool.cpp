/*
 * Keeps its objects in a deque ordered by hand-out, oldest at the front. Instantiate clones the
 * template while the deque is short and otherwise takes the front; either way the object goes to
 * the back. With size 2, successive calls give A, B, A, B.
 */
#include "utilities/NonLifetimePool.h"

#include <stdexcept>
#include <string>

#include "core/Log.h"
#include "data/SceneLoader.h"

namespace Kestrum::_ObjectPooling {

std::unique_ptr<NonLifetimePool> NonLifetimePool::CreatePool(eng::SceneObject& templateObject, int size) {
    // A size of 0 would make the first Instantiate read the front of an empty deque.
    if (size < 1)
        throw std::invalid_argument("NonLifetimePool.CreatePool: size must be at least 1, got " + std::to_string(size));
    std::unique_ptr<NonLifetimePool> pool(new NonLifetimePool());
    pool->templateObject = eng::Ref<eng::SceneObject>(templateObject);
    pool->size = size;
    return pool;
}

eng::SceneObject* NonLifetimePool::Instantiate(eng::Vector3 position, eng::Quaternion rotation, eng::Vector3 scale,
                                               eng::Transform* parent) {
    // An object destroyed from outside leaves the ring, and a fresh clone takes its place.
    while (!_pool.empty() && !_pool.front())
        _pool.pop_front();
    eng::SceneObject* object = nullptr;
    if (static_cast<int>(_pool.size()) < size) {
        // The template matters only for cloning, so a full ring keeps working after it is gone.
        if (!templateObject) {
            eng::Log::Error("NonLifetimePool: the template object is gone, so no object can be made");
            return nullptr;
        }
        object = &eng::Instantiate(*templateObject);
    } else {
        // The loop above dropped dead entries from the front, so this reference is live.
        object = _pool.front().Get();
        _pool.pop_front();
    }
    _pool.emplace_back(*object);
    HandOut(*object, position, rotation, scale, parent);
    return object;
}

} // namespace Kestrum::_ObjectPooling
