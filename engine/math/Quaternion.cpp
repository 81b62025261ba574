#include "math/Quaternion.h"

#include "math/MathF.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

namespace eng {

namespace {

// Radians to a float angle in [0, 360). Rounding to float can land a value just below 360 on 360 itself.
float WrapDegrees(double radians) {
    double degrees = std::fmod(radians * (180.0 / std::numbers::pi), 360.0);
    if (degrees < 0.0) degrees += 360.0;
    float result = static_cast<float>(degrees);
    return result >= 360.0f ? 0.0f : result;
}

} // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    float hx = xDegrees * math::Deg2Rad * 0.5f;
    float hy = yDegrees * math::Deg2Rad * 0.5f;
    float hz = zDegrees * math::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    // Read the angles off the rotation matrix R = Ry·Rx·Rz, in double so that angles near the gimbal stay accurate:
    // R12 = −sin x, R02 / R22 = tan y, R10 / R11 = tan z.
    double qx = x, qy = y, qz = z, qw = w;
    double n = qx * qx + qy * qy + qz * qz + qw * qw;
    if (n == 0.0) return Vector3::Zero();
    double s = 2.0 / n;
    double r00 = 1.0 - s * (qy * qy + qz * qz);
    double r02 = s * (qx * qz + qw * qy);
    double r10 = s * (qx * qy + qw * qz);
    double r11 = 1.0 - s * (qx * qx + qz * qz);
    double r12 = s * (qy * qz - qw * qx);
    double r20 = s * (qx * qz - qw * qy);
    double r22 = 1.0 - s * (qx * qx + qy * qy);
    double sinX = std::clamp(-r12, -1.0, 1.0);
    if (std::fabs(sinX) < 0.9999995) {
        return {WrapDegrees(std::asin(sinX)), WrapDegrees(std::atan2(r02, r22)), WrapDegrees(std::atan2(r10, r11))};
    }
    // Gimbal lock: only y − z (x = +90) or y + z (x = −90) is defined; both read atan2(−R20, R00), so z is 0.
    return {WrapDegrees(std::copysign(std::numbers::pi / 2.0, sinX)), WrapDegrees(std::atan2(-r20, r00)), 0.0f};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n == Vector3::Zero()) return Identity();
    float half = degrees * math::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalized();
    float c = math::Clamp(q.w, -1.0f, 1.0f);
    degrees = 2.0f * std::acos(c) * math::Rad2Deg;
    float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
    axis = s < 1e-6f ? Vector3::Right() : Vector3{q.x / s, q.y / s, q.z / s};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    Vector3 right = Vector3::Cross(up, f);
    float rightSqr = right.SqrMagnitude();
    // |up × f|² = |up|²·sin² of their angle: below sin 1e-5 (or a zero up) there is no plane to keep up in.
    if (rightSqr <= 1e-10f * up.SqrMagnitude()) return FromToRotation(Vector3::Forward(), f);
    right = right / std::sqrt(rightSqr);
    return FromAxes(right, Vector3::Cross(f, right), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    Vector3 c = Vector3::Cross(a, b);
    float d = Vector3::Dot(a, b);
    if (d < 0.0f && c.SqrMagnitude() < 1e-12f) {
        // Opposite: any perpendicular axis gives a smallest (half) turn; prefer one from +x, else from +y.
        Vector3 axis = Vector3::Cross(Vector3::Right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
        axis = axis / axis.Magnitude();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // (a × b, 1 + a·b) is the half-way rotation scaled by 2·cos(θ/2); normalising removes the scale.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::FromAxes(Vector3 right, Vector3 up, Vector3 forward) {
    // The matrix has the axes as its columns; take the largest of w, x, y, z from the diagonal first so the
    // square root never sees a value close to 0.
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float c = std::min(std::fabs(Dot(a, b)), 1.0f);
    // 0.999999 is about 0.16°: closer than that counts as equal, which also keeps acos away from its steep end.
    if (c > 0.999999f) return 0.0f;
    return 2.0f * std::acos(c) * math::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, math::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = -b;
        d = -d;
    }
    // Within about 0.16° sin θ is too small to divide by; the chord and the arc agree there.
    if (d > 0.999999f) return LerpUnclamped(a, b, t);
    float theta = std::acos(d);
    float sinTheta = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = -b;
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n == 0.0f) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float length = std::sqrt(Dot(q, q));
    if (!(length > 1e-5f)) return Identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

std::ostream& operator<<(std::ostream& out, Quaternion q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

} // namespace eng
