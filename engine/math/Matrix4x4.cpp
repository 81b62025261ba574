/*
 * Builds, inverts, multiplies, takes apart and prints 4x4 transforms held as sixteen floats,
 * column after column. The builders start from a zero or identity matrix and write only the
 * elements that differ from it. View chains Rotate, Transpose and MultiplyVector, and LookAtView
 * hands it a rotation made by Quaternion. Inverse and Determinant share the Minors helper, so both
 * see the same determinant. GetRotation and GetScale undo TRS by reading the directions and
 * lengths of the first three columns.
 */
#include "math/Matrix4x4.h"

#include "math/MathF.h"

#include <cmath>
#include <ostream>

namespace eng {

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r = Identity();
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    return TRS(Vector3::Zero(), q, Vector3::One());
}

// Writes the product out directly: each rotation column is multiplied by one scale component, and
// the position goes in unscaled. `q` must have unit length, or the columns pick up extra scale or
// skew. A quarter turn about z has zz = wz = 0.5, so column 0 becomes (0, scale.x, 0) and +x lands
// on +y.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion q, Vector3 scale) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
    r.m[1] = 2.0f * (xy + wz) * scale.x;
    r.m[2] = 2.0f * (xz - wy) * scale.x;
    r.m[4] = 2.0f * (xy - wz) * scale.y;
    r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
    r.m[6] = 2.0f * (yz + wx) * scale.y;
    r.m[8] = 2.0f * (xz + wy) * scale.z;
    r.m[9] = 2.0f * (yz - wx) * scale.z;
    r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovDegrees * math::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 this is −2 and the next element −3: view z −1 gives clip z −1 over w
    // 1, depth −1, and view z −3 gives 3 over 3, depth +1.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Copies minus view z into clip w, so the later divide by w shrinks distant things; element
    // (3, 3) has to stay 0 for that.
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = Identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::View(Vector3 position, Quaternion rotation) {
    // The inverse of a rigid transform is the transposed rotation and the rotated-back, negated position; the
    // z flip then negates the third row.
    Matrix4x4 world = Rotate(rotation);
    Matrix4x4 r = world.Transpose();
    // MultiplyVector reads only the 3x3 part, so `r` can be used here before its translation is
    // filled in.
    Vector3 t = r.MultiplyVector(-position);
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    // Runs after the translation is stored because m[14] must flip too: an unturned camera at (0,
    // 0, −10) stores 10, which becomes −10, the view z of the world origin.
    for (int col = 0; col < 4; ++col)
        r(2, col) = -r(2, col);
    return r;
}

Matrix4x4 Matrix4x4::LookAtView(Vector3 eye, Vector3 forward, Vector3 up) {
    return View(eye, Quaternion::LookRotation(forward, up));
}

namespace {
// Cofactor expansion: the 2x2 sub-determinants of the top two rows (s) and the bottom two rows (c) give the
// determinant and every cofactor.
struct Minors {
    // Both sets run over the index pairs 01, 02, 03, 12, 13, 23 within a group of four floats.
    // Taking the groups as rows or columns gives the same determinant, and the inverse comes out
    // in the layout of the input.
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;
    explicit Minors(const float* a)
        : s0(a[0] * a[5] - a[4] * a[1]), s1(a[0] * a[6] - a[4] * a[2]), s2(a[0] * a[7] - a[4] * a[3]),
          s3(a[1] * a[6] - a[5] * a[2]), s4(a[1] * a[7] - a[5] * a[3]), s5(a[2] * a[7] - a[6] * a[3]),
          c0(a[8] * a[13] - a[12] * a[9]), c1(a[8] * a[14] - a[12] * a[10]), c2(a[8] * a[15] - a[12] * a[11]),
          c3(a[9] * a[14] - a[13] * a[10]), c4(a[9] * a[15] - a[13] * a[11]), c5(a[10] * a[15] - a[14] * a[11]) {}
    float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};
} // namespace

Matrix4x4 Matrix4x4::Inverse() const {
    const float* a = m;
    const Minors k(a);
    // The names bind by position, so they must follow the declaration order of the fields in
    // Minors.
    const auto [s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5] = k;
    float det = k.Determinant();
    // Only an exact zero, an infinity or a NaN is refused. A small determinant is legitimate: a
    // uniform scale of 0.001 has about 1e-9 and still inverts.
    if (det == 0.0f || !std::isfinite(det)) return Zero();
    float inv = 1.0f / det;
    Matrix4x4 r;
    float* b = r.m;
    // Each element is a signed cofactor over the determinant. For Scale (2, 4, 5), c5 is 5 and the
    // determinant 40, so b[0] = 4 · 5 / 40 = 0.5.
    b[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * inv;
    b[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * inv;
    b[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * inv;
    b[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * inv;
    b[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * inv;
    b[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * inv;
    b[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * inv;
    b[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * inv;
    b[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * inv;
    b[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * inv;
    b[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * inv;
    b[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * inv;
    b[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * inv;
    b[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * inv;
    b[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * inv;
    b[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * inv;
    return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(col, row) = (*this)(row, col);
    return r;
}

float Matrix4x4::Determinant() const {
    return Minors(m).Determinant();
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1.0f);
    // w stays 1 for affine matrices; after Perspective it is minus the view z, so the point must
    // not lie in the camera's own plane.
    return r.XYZ() / r.w;
}

// Agrees with MultiplyPoint only while the bottom row is (0, 0, 0, 1), as TRS and View leave it.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vector4 Matrix4x4::GetColumn(int i) const {
    assert(i >= 0 && i < 4);
    return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]};
}

void Matrix4x4::SetColumn(int i, Vector4 column) {
    assert(i >= 0 && i < 4);
    for (int row = 0; row < 4; ++row)
        m[i * 4 + row] = column[row];
}

Vector4 Matrix4x4::GetRow(int i) const {
    assert(i >= 0 && i < 4);
    return {m[i], m[4 + i], m[8 + i], m[12 + i]};
}

void Matrix4x4::SetRow(int i, Vector4 row) {
    assert(i >= 0 && i < 4);
    for (int col = 0; col < 4; ++col)
        m[col * 4 + i] = row[col];
}

// Normalising strips the scale that TRS put into each column. The axes must then be perpendicular
// and unmirrored, since a quaternion cannot hold shear or reflection.
Quaternion Matrix4x4::GetRotation() const {
    Vector3 right = GetColumn(0).XYZ().Normalized();
    Vector3 up = GetColumn(1).XYZ().Normalized();
    Vector3 forward = GetColumn(2).XYZ().Normalized();
    return Quaternion::FromAxes(right, up, forward);
}

// Signs are lost: a TRS scale of (−2, 1, 1) reads back as (2, 1, 1).
Vector3 Matrix4x4::GetScale() const {
    return {GetColumn(0).XYZ().Magnitude(), GetColumn(1).XYZ().Magnitude(), GetColumn(2).XYZ().Magnitude()};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // The product is gathered in a separate matrix, so assigning it back to either operand is
    // fine.
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    const float* m = a.m;
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Follows float comparison: 0 equals −0, and a matrix holding a NaN is unequal even to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
    for (int row = 0; row < 4; ++row) {
        // Later rows start with a space to line up under the opening bracket; no newline follows
        // the closing one.
        out << (row == 0 ? "[" : " ");
        for (int col = 0; col < 4; ++col)
            out << matrix(row, col) << (col < 3 ? ", " : "");
        out << (row < 3 ? "\n" : "]");
    }
    return out;
}

} // namespace eng
