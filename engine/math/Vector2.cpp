/*
 * Implements the 2D vector operations that need a square root, an angle or text output; the header
 * keeps the plain arithmetic inline.
 */
#include "math/Vector2.h"

#include "math/MathF.h"

#include <ostream>

namespace eng {

Vector2 Vector2::Normalized() const {
    float length = Magnitude();
    return length > 1e-5f ? *this / length : Zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).Magnitude();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 v = target - current;
    float sqr = v.SqrMagnitude();
    // The zero test also keeps the division below from running on a zero length. From (0, 0)
    // towards (3, 4), a step of 2 gives (1.2, 1.6).
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + v / std::sqrt(sqr) * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos would return NaN.
    return std::acos(math::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * math::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * math::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sqr = v.SqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}

std::ostream& operator<<(std::ostream& out, Vector2 v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

} // namespace eng
