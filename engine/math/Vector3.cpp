/*
 * Implements the 3D vector operations that need a root, a division guard or text output. Angles
 * and projections accept vectors of any length, since each divides by the lengths itself and
 * handles a near-zero one separately.
 */
#include "math/Vector3.h"

#include "math/MathF.h"

#include <ostream>

namespace eng {

Vector3 Vector3::Normalized() const {
    // Below 1e-5 the direction is noise, and zero keeps a stalled input from ever producing NaN.
    float length = Magnitude();
    return length > 1e-5f ? *this / length : Zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).Magnitude();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 v = target - current;
    float sqr = v.SqrMagnitude();
    // Comparing squares avoids a square root on arrival and lands exactly on the target, never past it.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + v / std::sqrt(sqr) * maxDistanceDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sqr = Dot(onNormal, onNormal);
    if (sqr < math::Epsilon) return Zero();
    // Dividing by the squared length spares normalising onNormal: (3, 4, 0) onto (2, 0, 0) gives 6
    // / 4 = 1.5, so (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 normal) {
    float sqr = Dot(normal, normal);
    if (sqr < math::Epsilon) return v;
    return v - normal * (Dot(v, normal) / sqr);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // The clamp absorbs rounding that would put parallel vectors just past 1 and make acos return
    // NaN.
    return std::acos(math::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * math::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // The axis only picks the sign, so its length does not matter.
    return Angle(from, to) * math::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sqr = v.SqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}

std::ostream& operator<<(std::ostream& out, Vector3 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

} // namespace eng
