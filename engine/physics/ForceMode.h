#pragma once

namespace eng {

/// How a force added to a body is applied.
enum class ForceMode {
    Force = 0,          ///< a continuous force over the next physics step, in newtons: depends on the mass
    Acceleration = 1,   ///< a continuous acceleration over the next physics step: ignores the mass
    Impulse = 2,        ///< an instant change of momentum: depends on the mass
    VelocityChange = 3, ///< an instant change of velocity: ignores the mass
};

} // namespace eng
