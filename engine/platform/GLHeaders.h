#pragma once

// The OpenGL entry points: libepoxy's loader on the desktop (OpenGL 3.3 core), the OpenGL ES 3.0 headers in the
// browser, where WebGL 2 is that API and the functions are linked directly.
#if VANTO_GLES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace eng {

/// What every shader source starts with on this platform: its GLSL version line, and on OpenGL ES the default
/// precisions a fragment shader must have (high everywhere, as the desktop's).
inline const char* GLSLHeader() {
#if VANTO_GLES
    return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
#else
    return "#version 330 core\n";
#endif
}

/// The internal format of float textures: 32-bit on the desktop; 16-bit on OpenGL ES, where 32-bit floats cannot
/// be filtered without an extension and a linear-filtered map would read as black.
#if VANTO_GLES
constexpr unsigned FloatTextureFormat = GL_RGBA16F;
#else
constexpr unsigned FloatTextureFormat = GL_RGBA32F;
#endif

} // namespace eng
