#include "platform/GLShaderLibrary.h"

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
// map is read with textureLod: a vertex shader has no derivatives to pick a level from. The mesh normals belong
// to the resting shape, so they are tilted by how the displacement turns the surface: its slope along u and v
// (central differences one texel apart) is added to the surface's own rates of change dP/du and dP/dv. Where
// the map is flat the normal stays exactly the mesh's.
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
vec3 Offset(vec2 uv) {
    return textureLod(_DisplacementMap, uv, 0.0).rgb;
}
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    world.xyz += Offset(a_UV);
    vec3 normal = normalize(u_NormalMatrix * a_Normal);

    vec2 texel = 1.0 / vec2(textureSize(_DisplacementMap, 0));
    vec3 slopeU = (Offset(a_UV + vec2(texel.x, 0.0)) - Offset(a_UV - vec2(texel.x, 0.0))) / (2.0 * texel.x);
    vec3 slopeV = (Offset(a_UV + vec2(0.0, texel.y)) - Offset(a_UV - vec2(0.0, texel.y))) / (2.0 * texel.y);
    vec3 alongU = mat3(u_Model) * a_AlongU;
    vec3 alongV = mat3(u_Model) * a_AlongV;
    vec3 rest = cross(alongU, alongV);
    vec3 moved = cross(alongU + slopeU, alongV + slopeV);
    if (dot(rest, rest) > 1e-12 && dot(moved, moved) > 1e-12) {
        float side = dot(rest, normal) < 0.0 ? -1.0 : 1.0;
        normal = normalize(normal + side * (normalize(moved) - normalize(rest)));
    }

    v_WorldPosition = world.xyz;
    v_Normal = normal;
    v_UV = a_UV;
    gl_Position = u_Projection * u_View * world;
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
uniform float _Glossiness;
uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform vec3 u_CameraPosition;
out vec4 o_Color;
void main() {
    vec3 n = normalize(v_Normal);
    vec3 toLight = -normalize(u_LightDirection);
    vec4 albedo = texture(_MainTex, v_UV) * _Color;
    vec3 light = u_Ambient + u_LightColor * max(dot(n, toLight), 0.0);
    vec3 color = albedo.rgb * light;
    if (_Glossiness > 0.0) {
        vec3 halfway = normalize(toLight + normalize(u_CameraPosition - v_WorldPosition));
        color += u_LightColor * _Glossiness * pow(max(dot(n, halfway), 0.0), 8.0 + 120.0 * _Glossiness);
    }
    o_Color = vec4(color, albedo.a);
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
    bool ok = _unlit.Build("unlit", MeshVertex, UnlitFragment);
    ok = _lit.Build("lit", MeshVertex, LitFragment) && ok;
    ok = _surface.Build("surface", SurfaceVertex, LitFragment) && ok;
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
