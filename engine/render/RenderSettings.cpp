/*
 * Keeps one process-wide set of skybox, ambient and main light values behind static accessors. The
 * getters, setters and Reset share the single object returned by State(), so a change is seen by
 * the next reader. SkyboxColors stands apart and works only from the material it is given.
 */
#include "render/RenderSettings.h"

namespace eng {
namespace {
struct Settings {
    Ref<Material> skybox;
    Color ambient = Color(0.35f, 0.35f, 0.4f, 1.0f);
    Vector3 lightDirection = Vector3(-0.3f, -1.0f, 0.5f).Normalized();
    Color lightColor = Color(1.0f, 0.97f, 0.9f, 1.0f);
};
Settings& State() {
    // Built on first use, so code running during static initialisation gets a constructed object
    // whatever the order of source files.
    static Settings settings;
    return settings;
}
} // namespace

Material* RenderSettings::Skybox() {
    return State().skybox.Get();
}
void RenderSettings::SetSkybox(Ref<Material> skybox) {
    State().skybox = skybox;
}

Color RenderSettings::AmbientLight() {
    return State().ambient;
}
void RenderSettings::SetAmbientLight(Color color) {
    State().ambient = color;
}

Vector3 RenderSettings::MainLightDirection() {
    return State().lightDirection;
}
void RenderSettings::SetMainLightDirection(Vector3 direction) {
    // A unit vector has a squared length near 1, so the 0.5 threshold below separates it from a
    // zero result with ample margin for rounding.
    Vector3 n = direction.Normalized();
    // A zero direction would light nothing; the light keeps shining straight down instead.
    State().lightDirection = n.SqrMagnitude() > 0.5f ? n : Vector3(0.0f, -1.0f, 0.0f);
}

Color RenderSettings::MainLightColor() {
    return State().lightColor;
}
void RenderSettings::SetMainLightColor(Color color) {
    State().lightColor = color;
}

// Missing colours are filled from those present. With only a horizon, all three take it; with only
// a top, the bottom takes the material's own colour and the horizon the midpoint. The horizon is
// set last because it may need the other two.
void RenderSettings::SkyboxColors(const Material& skybox, Color& top, Color& horizon, Color& bottom) {
    const bool hasTop = skybox.HasColor(Material::TopColorId());
    const bool hasHorizon = skybox.HasColor(Material::HorizonColorId());
    const bool hasBottom = skybox.HasColor(Material::BottomColorId());
    const Color fallback = hasHorizon ? skybox.GetColor(Material::HorizonColorId()) : skybox.color;
    top = hasTop ? skybox.GetColor(Material::TopColorId()) : fallback;
    bottom = hasBottom ? skybox.GetColor(Material::BottomColorId()) : fallback;
    horizon = hasHorizon ? skybox.GetColor(Material::HorizonColorId()) : Color::LerpUnclamped(top, bottom, 0.5f);
}

void RenderSettings::Reset() {
    State() = Settings();
}

} // namespace eng
