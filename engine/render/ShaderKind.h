#pragma once

#include <optional>
#include <string_view>

namespace eng {

/// Which of the engine's built-in shaders a material draws with. Material files name them in lower case.
enum class ShaderKind {
    Unlit,    ///< "unlit": colour times main texture, no lighting
    Lit,      ///< "lit": simple diffuse lighting from the main light plus ambient
    Surface,  ///< "surface": lit, and each vertex moves by the rgb of _DisplacementMap at its uv (world offset)
    Skybox,   ///< "skybox": vertical gradient of _TopColor, _HorizonColor, _BottomColor
    Sprite,   ///< "sprite": alpha-blended textured quads
    Particle, ///< "particle": alpha-blended camera-facing billboards
    UI,       ///< "ui": screen-space overlay quads
};

/// The file name of a shader kind ("surface").
std::string_view ShaderKindName(ShaderKind kind);
/// The shader kind a file name stands for, or nothing for an unknown name.
std::optional<ShaderKind> ParseShaderKind(std::string_view name);

} // namespace eng
