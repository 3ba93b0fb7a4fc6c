/*
 * Builds, combines and inverts affine matrices and maps boxes through them. scale and rotate go
 * through concat with the new step on the right, so it acts after everything the matrix already
 * does, its translation included.
 */
#include "runtime/Matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

Matrix Matrix::compose(double scaleX, double scaleY, double rotationDegrees, double x, double y) {
    if (rotationDegrees == 0) return {scaleX, 0, 0, scaleY, x, y};
    double r = rotationDegrees * std::numbers::pi / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    // With scaleX 2 and 90 degrees, a is about 0 and b is 2, so the point (1, 0) lands 2 below the
    // origin.
    return {scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, x, y};
}

Matrix Matrix::concat(const Matrix& m) const {
    return {a * m.a + b * m.c,           a * m.b + b * m.d,           c * m.a + d * m.c,
            c * m.b + d * m.d,           tx * m.a + ty * m.c + m.tx,  tx * m.b + ty * m.d + m.ty};
}

bool Matrix::invertible() const {
    double det = determinant();
    return det != 0 && std::isfinite(det);
}

Matrix Matrix::inverted() const {
    double det = determinant();
    if (det == 0 || !std::isfinite(det)) return {};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The new translation is the old one sent through the inverted linear part and negated: scale
    // 2 with tx 10 gives ia 0.5 and tx -5.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    Point p[4] = {transformPoint({r.left(), r.top()}), transformPoint({r.right(), r.top()}),
                  transformPoint({r.left(), r.bottom()}), transformPoint({r.right(), r.bottom()})};
    // Starts from a real corner, not from 0, so a box away from the origin is not stretched to
    // include it.
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (const Point& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rr = std::max(rr, q.x);
        bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
}

void Matrix::scale(double sx, double sy) { *this = concat(Matrix(sx, 0, 0, sy, 0, 0)); }

void Matrix::rotate(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    *this = concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

}  // namespace rt
