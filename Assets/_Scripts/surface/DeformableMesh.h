#pragma once

#include "core/Behaviour.h"

namespace SurfaceDeformation {

/// The level's deformable surface mesh. Levels name it and the player takes its renderer's material for the
/// particles; the deformation itself is added with the deformers.
class DeformableMesh : public eng::Behaviour {};

} // namespace SurfaceDeformation
