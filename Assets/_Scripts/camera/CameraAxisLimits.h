#pragma once

#include "math/Vector3.h"

namespace Kestrum::_CameraSystem {

/// The per-axis bounds that the axis restrictions share, with the rule that applies them. Kept apart so the two
/// restriction components that carry them cannot drift apart.
struct CameraAxisLimits {
    /// When false the bounds are not applied.
    bool isActive = true;
    bool setMinX = false; ///< apply minX
    float minX = 0.0f;    ///< lower bound on world x
    bool setMaxX = false; ///< apply maxX
    float maxX = 0.0f;    ///< upper bound on world x
    bool setMinY = false; ///< apply minY
    float minY = 0.0f;    ///< lower bound on world y
    bool setMaxY = false; ///< apply maxY
    float maxY = 0.0f;    ///< upper bound on world y
    bool setMinZ = false; ///< apply minZ
    float minZ = 0.0f;    ///< lower bound on world z
    bool setMaxZ = false; ///< apply maxZ
    float maxZ = 0.0f;    ///< upper bound on world z

    /// `position` with each set bound applied, lower before upper (so a maximum below its minimum wins);
    /// unchanged while not active.
    eng::Vector3 Clamp(eng::Vector3 position) const;
    /// Submits the bounds as debug lines: a box whose unset sides stand `reach` away from `around`.
    void Draw(eng::Vector3 around, float reach) const;

    /// Registers the bounds as fields of the component type that `type` builds (one that carries them).
    template <class Builder>
    static void ReflectInto(Builder& type) {
        type.Field("isActive", &CameraAxisLimits::isActive)
            .Field("setMinX", &CameraAxisLimits::setMinX)
            .Field("minX", &CameraAxisLimits::minX)
            .Field("setMaxX", &CameraAxisLimits::setMaxX)
            .Field("maxX", &CameraAxisLimits::maxX)
            .Field("setMinY", &CameraAxisLimits::setMinY)
            .Field("minY", &CameraAxisLimits::minY)
            .Field("setMaxY", &CameraAxisLimits::setMaxY)
            .Field("maxY", &CameraAxisLimits::maxY)
            .Field("setMinZ", &CameraAxisLimits::setMinZ)
            .Field("minZ", &CameraAxisLimits::minZ)
            .Field("setMaxZ", &CameraAxisLimits::setMaxZ)
            .Field("maxZ", &CameraAxisLimits::maxZ);
    }
};

} // namespace Kestrum::_CameraSystem
