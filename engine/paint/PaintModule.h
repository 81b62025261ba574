#pragma once

namespace eng {

/// Installs the mesh-painting kit: the PaintableModel, PaintableTexture and SphereBrush component types. A second
/// call does nothing.
void InstallPaintModule();

} // namespace eng
