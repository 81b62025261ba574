#pragma once

namespace eng {

/// Installs the animation module: the Animator component type and the loaders of controller files
/// (.controller.json) and curve files (.curve.json). A second call does nothing.
void InstallAnimationModule();

} // namespace eng
