#pragma once

#include <type_traits>

#include "core/Component.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

namespace eng {

/// Deep-copies a live object tree: every registered field is copied, and references that point inside the tree
/// are remapped to the copy. Any depth is copied (the walk keeps its own stack).
SceneObject& Instantiate(SceneObject& original, Transform* parent = nullptr);
/// The same, placed at a world position and rotation.
SceneObject& Instantiate(SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
/// Copies the object tree of a component and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(T& original, const Vector3& position,
                                                        const Quaternion& rotation, Transform* parent = nullptr) {
    SceneObject& copy = Instantiate(original.GetSceneObject(), position, rotation, parent);
    const auto& from = original.GetSceneObject().Components();
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i].get() == &original) return static_cast<T&>(*copy.Components()[i]);
    return *copy.template GetComponent<T>();
}

} // namespace eng
