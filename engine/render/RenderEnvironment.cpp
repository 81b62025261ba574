/*
 * Copies a scene component's fields into the shared RenderSettings, where the latest write wins;
 * ambient light is written even without a skybox.
 */
#include "render/RenderEnvironment.h"

#include "data/TypeRegistry.h"
#include "render/RenderSettings.h"

namespace eng {

void RenderEnvironment::Apply() const {
    if (skybox) RenderSettings::SetSkybox(skybox);
    RenderSettings::SetAmbientLight(ambientLight);
}

void RenderEnvironment::Reflect(TypeBuilder<RenderEnvironment>& type) {
    type.Field("skybox", &RenderEnvironment::skybox).Field("ambientLight", &RenderEnvironment::ambientLight);
}

} // namespace eng
