#pragma once

#include <stdexcept>
#include <string>

#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneObject.h"
#include "data/SceneLoader.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

namespace camera_testing {

/// Builds the objects of a scene file (its "objects" array, given as JSON text) into the active scene, running
/// their creation hooks as loading a scene does.
inline void BuildScene(const std::string& objectsJson) {
    eng::Json document = eng::Json::parse("{\"objects\": " + objectsJson + "}");
    eng::SceneLoader::Build(eng::SceneManager::ActiveScene(), document, "camera.json");
}

/// The object of the active scene at a slash-separated path of names from a root.
inline eng::SceneObject& Find(const std::string& path) {
    for (eng::Transform* root : eng::SceneManager::ActiveScene().Roots()) {
        const std::string& name = root->GetSceneObject().Name();
        if (name == path) return root->GetSceneObject();
        if (path.rfind(name + "/", 0) == 0)
            if (eng::Transform* t = root->Find(path.substr(name.size() + 1))) return t->GetSceneObject();
    }
    throw std::runtime_error("no object " + path);
}

/// The first component of type T on the object at `path`.
template <class T>
T& Get(const std::string& path) {
    T* component = Find(path).GetComponent<T>();
    if (!component) throw std::runtime_error("no such component on " + path);
    return *component;
}

} // namespace camera_testing

/// Vectors within `tolerance` on each axis.
#define EXPECT_VEC_NEAR(actual, expected, tolerance)                                                                   \
    do {                                                                                                               \
        eng::Vector3 a_ = (actual), e_ = (expected);                                                                   \
        EXPECT_NEAR(a_.x, e_.x, tolerance);                                                                            \
        EXPECT_NEAR(a_.y, e_.y, tolerance);                                                                            \
        EXPECT_NEAR(a_.z, e_.z, tolerance);                                                                            \
    } while (false)
