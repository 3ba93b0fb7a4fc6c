#pragma once

#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace rt {

// A 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(double pa, double pb, double pc, double pd, double ptx, double pty)
        : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}

    // Scale, then rotate (degrees, clockwise on screen), then translate: the order of a display object.
    static Matrix compose(double scaleX, double scaleY, double rotationDegrees, double x, double y);

    // this followed by `then`: (m1.concat(m2)).transform(p) == m2.transform(m1.transform(p)).
    Matrix concat(const Matrix& then) const;
    // The inverse, or identity when the matrix cannot be inverted (a zero scale).
    Matrix inverted() const;
    bool invertible() const;
    double determinant() const { return a * d - b * c; }

    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // The axis-aligned bounds of the transformed box.
    Rectangle transformRect(const Rectangle& r) const;

    void translate(double dx, double dy) { tx += dx; ty += dy; }
    void scale(double sx, double sy);
    void rotate(double radians);
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    bool operator==(const Matrix& o) const = default;
};

}  // namespace rt
