/*
 * Maps shader kinds to their names and back through one table, searched from the top; names must
 * match exactly, including case. A kind without a row gives "unknown", which itself does not parse
 * back to a kind.
 */
#include "render/ShaderKind.h"

#include <array>
#include <utility>

namespace eng {
namespace {
constexpr std::array<std::pair<ShaderKind, std::string_view>, 7> Names = {{
    {ShaderKind::Unlit, "unlit"},
    {ShaderKind::Lit, "lit"},
    {ShaderKind::Surface, "surface"},
    {ShaderKind::Skybox, "skybox"},
    {ShaderKind::Sprite, "sprite"},
    {ShaderKind::Particle, "particle"},
    {ShaderKind::UI, "ui"},
}};
} // namespace

std::string_view ShaderKindName(ShaderKind kind) {
    for (const auto& [k, name] : Names)
        if (k == kind) return name;
    return "unknown";
}

std::optional<ShaderKind> ParseShaderKind(std::string_view name) {
    for (const auto& [k, n] : Names)
        if (n == name) return k;
    return std::nullopt;
}

} // namespace eng
