#pragma once

#include <gtest/gtest.h>

#include <cmath>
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

/// The check behind EXPECT_VEC_NEAR.
inline ::testing::AssertionResult VectorsNear(const char* actualText, const char* expectedText, const char*,
                                              eng::Vector3 actual, eng::Vector3 expected, float tolerance) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualText << " is " << actual << ", expected " << expectedText << " = "
                                         << expected << " within " << tolerance;
}

} // namespace camera_testing

/// Vectors within `tolerance` on each axis; messages can be streamed onto it like onto any expectation.
#define EXPECT_VEC_NEAR(actual, expected, tolerance)                                                                   \
    EXPECT_PRED_FORMAT3(camera_testing::VectorsNear, actual, expected, tolerance)
