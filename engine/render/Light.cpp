/*
 * Enabling a light adds it to the shared ComponentList and disabling removes it, so Main can take
 * the front entry as the scene's light without searching any objects.
 */
#include "render/Light.h"

#include "core/SceneObject.h"
#include "data/TypeRegistry.h"
#include "render/ComponentList.h"

namespace eng {

Vector3 Light::Direction() const {
    return GetTransform().Forward();
}

Light* Light::Main() {
    auto lights = ComponentList<Light>::Live();
    return lights.empty() ? nullptr : lights.front();
}

void Light::OnEnable() {
    ComponentList<Light>::Add(*this);
}
void Light::OnDisable() {
    ComponentList<Light>::Remove(*this);
}

void Light::Reflect(TypeBuilder<Light>& type) {
    type.Field("color", &Light::color).Field("intensity", &Light::intensity);
}

} // namespace eng
