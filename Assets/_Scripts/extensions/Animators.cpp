/*
 * Looks a parameter up by a linear scan of the animator's list; an empty list gives false.
 */
#include "extensions/Animators.h"

#include "animation/Animator.h"

namespace Vanto::Extensions {

bool Animators::HasParameter(const eng::Animator& animator, std::string_view paramName) {
    for (const auto& parameter : animator.Parameters())
        if (parameter.name == paramName) return true;
    return false;
}

} // namespace Vanto::Extensions
