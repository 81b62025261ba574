#pragma once

#include <string_view>

namespace eng {
class Animator;
}

namespace Vanto::Extensions {

/// Animation controller helpers.
class Animators {
public:
    /// Whether the animator's controller declares a parameter named exactly `paramName`.
    static bool HasParameter(const eng::Animator& animator, std::string_view paramName);
};

} // namespace Vanto::Extensions
