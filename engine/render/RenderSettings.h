#pragma once

#include "core/Object.h"
#include "math/Color.h"
#include "math/Vector3.h"
#include "render/Material.h"

namespace eng {

/// The scene-wide look: the skybox material, ambient light and the main light used when no Light component is
/// on. Reset with the engine.
class RenderSettings {
public:
    /// The scene's skybox material (a vertical gradient of _TopColor, _HorizonColor and _BottomColor), or null:
    /// then the camera's background colour fills the picture.
    static Material* Skybox();
    static void SetSkybox(Ref<Material> skybox);

    /// Light that reaches every surface from all sides.
    static Color AmbientLight();
    static void SetAmbientLight(Color color);

    /// The direction the main light travels in when no Light component is on (normalised).
    static Vector3 MainLightDirection();
    static void SetMainLightDirection(Vector3 direction);
    /// The colour (times intensity) of that light.
    static Color MainLightColor();
    static void SetMainLightColor(Color color);

    /// The three gradient colours of a skybox material: top, horizon, bottom. A material with only top and bottom
    /// gets their mean at the horizon; missing top or bottom take the horizon (or the colour).
    static void SkyboxColors(const Material& skybox, Color& top, Color& horizon, Color& bottom);

    /// Back to the defaults (engine reset).
    static void Reset();
};

} // namespace eng
