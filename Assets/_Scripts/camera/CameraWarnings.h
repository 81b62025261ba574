#pragma once

#include <string_view>

#include "core/Component.h"

namespace Kestrum::_CameraSystem {

/// The one way camera components report a set-up they cannot work with: a warning naming the object, given once
/// per fault instead of on every frame the fault lasts.
class CameraWarnings {
public:
    /// Logs "<object path>: <component> <problem>" at warning level unless `reported` is set, then sets it.
    static void Once(bool& reported, const eng::Component& component, std::string_view componentName,
                     std::string_view problem);
};

} // namespace Kestrum::_CameraSystem
