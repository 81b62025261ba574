#pragma once

#include <functional>
#include <string>
#include <vector>

#include "math/Vector2.h"

namespace levelgen {

/// A flat outline in the x-y plane, about two units across (within -1..1 on both axes), that a level's relief or
/// painted picture is drawn from.
struct Outline {
    std::string name;
    /// Whether a point of the plane lies inside the outline.
    std::function<bool(eng::Vector2)> inside;
};

/// The outline called `name`, or one whose inside is empty (with `known` false) for a name there is none of.
Outline NamedOutline(const std::string& name, bool* known = nullptr);
/// Every outline's name.
std::vector<std::string> OutlineNames();

} // namespace levelgen
