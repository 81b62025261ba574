#pragma once

#include "math/Quaternion.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <cassert>
#include <iosfwd>

namespace eng {

/// A 4x4 float matrix for transforms and projections, stored column-major (m[col * 4 + row]) so it can be
/// handed to OpenGL as is. Points are column vectors: M * p, and A * B applies B first.
///
/// Camera convention: the world is left-handed (+z forward), while Perspective and Orthographic follow OpenGL
/// clip space, which expects a right-handed view space looking down −z. View() bridges the two: it is the inverse
/// of the camera's rigid world transform followed by a flip of z, so what lies in front of the camera gets a
/// negative view z. The flip keeps x right and y up, so the image is not mirrored.
struct Matrix4x4 {
    float m[16] = {0.0f};

    /// Element at (row, col).
    constexpr float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    /// Element at (row, col).
    constexpr float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }

    /// All elements zero.
    static constexpr Matrix4x4 Zero() { return {}; }
    /// The identity matrix.
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }
    /// Translation by `t`.
    static Matrix4x4 Translate(Vector3 t);
    /// Scaling along the axes by `s`.
    static Matrix4x4 Scale(Vector3 s);
    /// Rotation by the unit quaternion `q`.
    static Matrix4x4 Rotate(Quaternion q);
    /// Translate(position) * Rotate(rotation) * Scale(scale): scale first, then rotate, then move.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    /// OpenGL perspective projection with a vertical field of view in degrees; maps view z = −near to clip depth −1
    /// and z = −far to +1.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    /// OpenGL orthographic projection of the view box [left, right] × [bottom, top] × [−near, −far].
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    /// The view matrix of a camera at `position` turned by `rotation` (see the camera convention above).
    static Matrix4x4 View(Vector3 position, Quaternion rotation);
    /// The view matrix of a camera at `eye` looking along `forward` with `up` as its up hint:
    /// View(eye, Quaternion::LookRotation(forward, up)).
    static Matrix4x4 LookAtView(Vector3 eye, Vector3 forward, Vector3 up = Vector3::Up());

    /// The general inverse; a singular matrix gives the zero matrix.
    Matrix4x4 Inverse() const;
    /// Rows and columns swapped.
    Matrix4x4 Transpose() const;
    /// The determinant.
    float Determinant() const;

    /// Transforms a point, including the divide by w (for projections).
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Transforms a point by the upper 3x4 part only: rotation, scale and translation, no divide.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// Transforms a direction by the upper-left 3x3 part: no translation.
    Vector3 MultiplyVector(Vector3 v) const;

    /// Column `i` (0..3).
    Vector4 GetColumn(int i) const;
    /// Replaces column `i` (0..3).
    void SetColumn(int i, Vector4 column);
    /// Row `i` (0..3).
    Vector4 GetRow(int i) const;
    /// Replaces row `i` (0..3).
    void SetRow(int i, Vector4 row);
    /// The translation part (column 3).
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    /// The rotation part of a matrix without shear (columns normalised, then read as a rotation).
    Quaternion GetRotation() const;
    /// The lengths of the first three columns: the scale of a matrix without shear (always positive).
    Vector3 GetScale() const;
};

/// Matrix product: `b` is applied first.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
/// Matrix times column vector.
Vector4 operator*(const Matrix4x4& a, Vector4 v);
/// Exact element-wise equality.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
/// Exact element-wise inequality.
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}
/// Writes the four rows, one per line.
std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);

} // namespace eng
