/*
 * Builds slide, base-line and delta matrices from touch points without keeping any state; where
 * the points cannot give a transform, the optional results come back empty.
 */
#include "shell/MatrixHelper.h"

#include <algorithm>

#include "runtime/DisplayObject.h"

namespace mofu {

std::optional<rt::Matrix> MatrixHelper::deltaMatrixArray(const TouchPoints& p, double easing) {
    if (p[1] && p[3]) return std::nullopt;
    if (!p[0] || !p[2]) return std::nullopt;
    return slideMatrix(*p[0], *p[2], easing);
}

rt::Matrix MatrixHelper::slideMatrix(rt::Point p1, rt::Point p2, double easing) {
    return rt::Matrix(1, 0, 0, 1, (p2.x - p1.x) * easing, (p2.y - p1.y) * easing);
}

rt::Point MatrixHelper::location(const rt::DisplayObject& object) { return {object.x(), object.y()}; }

std::optional<rt::Matrix> MatrixHelper::matrixFromBaseLine(rt::Point p1, rt::Point p2, bool rotate, double scale) {
    double dx = p2.x - p1.x;
    double dy = p2.y - p1.y;
    // With rotate, the determinant is dx² + dy², so a line that gets past this test can be
    // inverted in deltaMatrix.
    if (dx == 0 && dy == 0) return std::nullopt;
    if (scale != 0) {
        dx *= scale;
        dy *= scale;
    }
    // For p1 (10, 10) and p2 (13, 14) without scale, the point (1, 0) maps to (13, 14).
    if (rotate) return rt::Matrix(dx, dy, -dy, dx, p1.x, p1.y);
    return rt::Matrix(dx, 0, 0, dx, p1.x, p1.y);
}

rt::Matrix MatrixHelper::resetMatrix(rt::Point p) { return rt::Matrix(1, 0, 0, 1, p.x, p.y); }

std::optional<rt::Matrix> MatrixHelper::deltaMatrix(rt::Point a1, rt::Point b1, rt::Point a2, rt::Point b2, bool rotate,
                                                    double maxScale, double minScale) {
    auto from = matrixFromBaseLine(a1, b1, rotate);
    auto to = matrixFromBaseLine(a2, b2, rotate);
    if (!from || !to) return std::nullopt;
    // Undoes the first line, then applies the second, so a1 lands on a2.
    rt::Matrix m = from->inverted().concat(*to);
    // std::clamp requires its lower bound not to exceed the upper one.
    if (minScale > maxScale) std::swap(minScale, maxScale);
    m.a = std::clamp(m.a, minScale, maxScale);
    m.d = std::clamp(m.d, minScale, maxScale);
    return m;
}

}  // namespace mofu
