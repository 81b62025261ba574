#pragma once

namespace eng {

/// Installs the render module: component types (MeshFilter, MeshRenderer, Camera, Light, RenderEnvironment,
/// SpriteRenderer, ParticleSystem), asset loaders (.obj and .mesh.json meshes, .png pictures, .json materials,
/// .png and .sprite.json sprites), the Render phase handler and the reset handler. A second call does nothing.
void InstallRenderModule();

} // namespace eng
