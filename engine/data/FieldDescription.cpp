#include "data/FieldDescription.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng::detail {

Json ShortestFloat(float value) {
    if (!std::isfinite(value)) return Json(nullptr);
    if (value == std::floor(value) && std::fabs(value) < 1e9f) return Json(static_cast<long long>(value));
    // snprintf and strtof rather than to_chars: the browser's standard library has no float to_chars.
    char text[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return Json(std::strtod(text, nullptr));
}

} // namespace eng::detail
