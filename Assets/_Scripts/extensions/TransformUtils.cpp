#include "extensions/TransformUtils.h"

#include "core/Log.h"
#include "core/SceneObject.h"

namespace Kestrum::_Core::Helpers {

bool TransformUtils::HasParent(const eng::Transform& transform) {
    const eng::Transform* parent = transform.Parent();
    // A parent whose destruction is pending still counts until the end of the frame, as every object does.
    return parent != nullptr;
}

void TransformUtils::AssertHasParent(const eng::Transform& transform) {
    if (!HasParent(transform)) eng::Log::Error(transform.GetSceneObject().Name() + " does not have parent!");
}

void TransformUtils::ChangeScale(eng::Transform& scaleTransform, float scale) {
    scaleTransform.SetLocalScale({scale, scale, scale});
}

} // namespace Kestrum::_Core::Helpers
