/*
 * Computes signs, limits, rounded decimals and angles, and turns vectors about an axis. The
 * functions keep no state; the one outside effect is the move CircularMovement asks of the body it
 * is given.
 */
#include "extensions/Ext.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "extensions/Fnd.h"
#include "math/MathF.h"
#include "math/Quaternion.h"
#include "physics/Rigidbody2D.h"

namespace Kestrum::_Core::Helpers {

using eng::Quaternion;
using eng::Vector3;

int Ext::Sign(float sign) {
    if (sign > 0.0f) return 1;
    if (sign < 0.0f) return -1;
    return 0;
}

float Ext::Clamp(float value, float float1, float float2) {
    const float lo = float1 < float2 ? float1 : float2;
    const float hi = float1 < float2 ? float2 : float1;
    if (value < lo) return lo;
    // A NaN value fails both comparisons and comes out as the upper bound.
    return value < hi ? value : hi;
}

// The rotation is built from the angle and applied to the axis vector, as the closed forms would round
// differently in the last bit.
Vector3 Ext::LengthdirXY(float length, float angle) {
    return Quaternion::AngleAxis(angle, Vector3::Forward()) * Vector3(length, 0.0f, 0.0f);
}

Vector3 Ext::LengthdirXZ(float length, float angle) {
    // Angle 0 points along +z here, not +x as in LengthdirXY.
    return Quaternion::AngleAxis(angle, Vector3::Up()) * Vector3(0.0f, 0.0f, length);
}

Vector3 Ext::LengthdirYZ(float length, float angle) {
    return Quaternion::AngleAxis(angle, Vector3::Right()) * Vector3(0.0f, length, 0.0f);
}

void Ext::CircularMovement(eng::Rigidbody2D& rb, Vector3 pos, Vector3 center, float moveSpeed) {
    // The radius is whatever distance pos has from center, and the turn is per call, not per
    // second; a continuing orbit needs the updated position passed in each time.
    const Vector3 r = Quaternion::AngleAxis(moveSpeed, Vector3::Forward()) * (pos - center);
    const Vector3 target = center + r;
    rb.MovePosition({target.x, target.y});
}

float Ext::Format(float number, int digits) {
    if (digits > 9) throw std::out_of_range("Ext.Format: digits must be at most 9, got " + std::to_string(digits));
    int f = 1;
    Fnd::Repeat(digits, [&f] { f *= 10; });
    // For example, 2.125 with 2 digits becomes 212.5, rounds to 212 and returns 2.12.
    const float x = static_cast<float>(f) * number;
    return eng::math::RoundHalfEven(x) / static_cast<float>(f);
}

float Ext::TargetAngle(eng::Vector2 second, eng::Vector2 first) {
    const eng::Vector2 d = second - first;
    const float length = d.Magnitude();
    float angle = 0.0f;
    if (length >= 1e-15f) {
        float c = d.x / length;
        // Rounding can push the quotient just past 1, where acos would return NaN.
        c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
        angle = std::acos(c) * 57.29578f;
    }
    // acos only covers 0 to 180, so the sign of y picks the half: a difference of (0, −2) gives
    // 90, then −90.
    return (d.y >= 0.0f ? 1.0f : -1.0f) * angle;
}

} // namespace Kestrum::_Core::Helpers
