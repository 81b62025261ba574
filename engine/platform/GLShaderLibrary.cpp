#include "platform/GLShaderLibrary.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "render/SurfaceShading.h"

namespace eng {

namespace {

// Meshes: lighting is done in world space. u_LightDirection is the direction the light travels in.
const char* const MeshVertex = R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform mat3 u_NormalMatrix;
out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec2 v_UV;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPosition = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_UV = a_UV;
    gl_Position = u_Projection * u_View * world;
}
)";

// The surface shader moves each vertex by the rgb of _DisplacementMap at its uv, an offset in world space. The
// map is read with textureLod: a vertex shader has no derivatives to pick a level from. The mesh normal belongs to
// the resting shape; the fragment shader tilts it by the displacement's slope, so it hands on the surface's own
// rates of change dP/du and dP/dv in world space.
const char* const SurfaceVertex = R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec3 a_AlongU;
layout(location = 4) in vec3 a_AlongV;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform mat3 u_NormalMatrix;
uniform sampler2D _DisplacementMap;
out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec2 v_UV;
out vec3 v_AlongU;
out vec3 v_AlongV;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    world.xyz += textureLod(_DisplacementMap, a_UV, 0.0).rgb;
    v_WorldPosition = world.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_UV = a_UV;
    v_AlongU = mat3(u_Model) * a_AlongU;
    v_AlongV = mat3(u_Model) * a_AlongV;
    gl_Position = u_Projection * u_View * world;
}
)";

// Light shared by the lit shaders. The key light wraps a little past the terminator, the sky half of the ambient
// is a touch brighter than the ground half, and a soft fill comes from the viewer, so whatever the camera sees of a
// model has some light on it: no side goes dark, wherever the character takes the camera.
const char* const Lighting = R"(uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform vec3 u_CameraPosition;
uniform float _Glossiness;
vec3 Shade(vec3 albedo, vec3 n, vec3 worldPosition) {
    vec3 toLight = -normalize(u_LightDirection);
    vec3 toCamera = normalize(u_CameraPosition - worldPosition);
    float key = clamp((dot(n, toLight) + 0.3) / 1.3, 0.0, 1.0);
    float fill = max(dot(n, toCamera), 0.0);
    vec3 ambient = u_Ambient * (1.0 + 0.2 * n.y);
    vec3 color = albedo * (ambient + u_LightColor * (0.85 * key + 0.25 * fill));
    if (_Glossiness > 0.0) {
        vec3 halfway = normalize(toLight + toCamera);
        color += u_LightColor * _Glossiness * pow(max(dot(n, halfway), 0.0), 8.0 + 120.0 * _Glossiness);
    }
    return color;
}
)";

const char* const UnlitFragment = R"(in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec2 v_UV;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_UV) * _Color;
}
)";

const char* const LitFragment = R"(in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec2 v_UV;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color;
    o_Color = vec4(Shade(albedo.rgb, normalize(v_Normal), v_WorldPosition), albedo.a);
}
)";

// The relief a painted displacement makes is lit as a relief: the resting normal is tilted by how the displacement
// turns the surface, its slope along u and v (central differences one texel apart) added to the surface's own
// rates of change. Where the map is flat the normal stays the mesh's. Texels the map's alpha marks as painted take
// _PaintColor (by its alpha; none without one), fading in smoothly over the brush's soft edge.
const char* const SurfaceFragment = R"(in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec2 v_UV;
in vec3 v_AlongU;
in vec3 v_AlongV;
uniform vec4 _Color;
uniform vec4 _PaintColor;
uniform sampler2D _MainTex;
uniform sampler2D _DisplacementMap;
out vec4 o_Color;
vec4 Map(vec2 uv) {
    return textureLod(_DisplacementMap, uv, 0.0);
}
void main() {
    vec3 n = normalize(v_Normal);
    vec2 texel = 1.0 / vec2(textureSize(_DisplacementMap, 0));
    vec3 slopeU = (Map(v_UV + vec2(texel.x, 0.0)).rgb - Map(v_UV - vec2(texel.x, 0.0)).rgb) / (2.0 * texel.x);
    vec3 slopeV = (Map(v_UV + vec2(0.0, texel.y)).rgb - Map(v_UV - vec2(0.0, texel.y)).rgb) / (2.0 * texel.y);
    vec3 rest = cross(v_AlongU, v_AlongV);
    vec3 moved = cross(v_AlongU + slopeU, v_AlongV + slopeV);
    if (dot(rest, rest) > 1e-12 && dot(moved, moved) > 1e-12) {
        float side = dot(rest, n) < 0.0 ? -1.0 : 1.0;
        n = normalize(n + side * (normalize(moved) - normalize(rest)));
    }
    vec4 albedo = texture(_MainTex, v_UV) * _Color;
    float painted = smoothstep(PAINT_FROM, PAINT_TO, clamp(Map(v_UV).a, 0.0, 1.0)) * _PaintColor.a;
    albedo.rgb = mix(albedo.rgb, _PaintColor.rgb, painted);
    o_Color = vec4(Shade(albedo.rgb, n, v_WorldPosition), albedo.a);
}
)";

const char* const QuadVertex = R"(layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProjection;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
}
)";

const char* const QuadFragment = R"(in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_UV) * v_Color;
}
)";

// One triangle that covers the screen at the far plane; each pixel's view ray picks its place on the gradient.
const char* const SkyboxVertex = R"(uniform mat4 u_InverseViewProjection;
out vec3 v_Direction;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearPoint = u_InverseViewProjection * vec4(corner, -1.0, 1.0);
    vec4 farPoint = u_InverseViewProjection * vec4(corner, 1.0, 1.0);
    v_Direction = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const SkyboxFragment = R"(in vec3 v_Direction;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
out vec4 o_Color;
void main() {
    float height = normalize(v_Direction).y;
    vec4 color = height >= 0.0 ? mix(_HorizonColor, _TopColor, pow(height, 0.6))
                               : mix(_HorizonColor, _BottomColor, pow(-height, 0.6));
    o_Color = vec4(color.rgb, 1.0);
}
)";

} // namespace

bool GLShaderLibrary::Build() {
    const std::string lit = std::string(Lighting) + LitFragment;
    // The paint's soft edge is the CPU description's, written into the source so the two cannot drift apart.
    std::string surface = std::string(Lighting) + SurfaceFragment;
    auto put = [&surface](std::string_view name, float value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
        for (size_t at = surface.find(name); at != std::string::npos; at = surface.find(name, at))
            surface.replace(at, name.size(), text);
    };
    put("PAINT_FROM", SurfaceShading::PaintEdgeFrom);
    put("PAINT_TO", SurfaceShading::PaintEdgeTo);
    bool ok = _unlit.Build("unlit", MeshVertex, UnlitFragment);
    ok = _lit.Build("lit", MeshVertex, lit.c_str()) && ok;
    ok = _surface.Build("surface", SurfaceVertex, surface.c_str()) && ok;
    ok = _quads.Build("quads", QuadVertex, QuadFragment) && ok;
    ok = _skybox.Build("skybox", SkyboxVertex, SkyboxFragment) && ok;
    return ok;
}

GLShaderProgram& GLShaderLibrary::MeshProgram(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::Lit:
        return _lit;
    case ShaderKind::Surface:
        return _surface;
    default:
        return _unlit;
    }
}

void GLShaderLibrary::Release() {
    _unlit.Release();
    _lit.Release();
    _surface.Release();
    _quads.Release();
    _skybox.Release();
}

} // namespace eng
