/*
 * Box arithmetic on left, top, right and bottom edges, converted back to origin and size for each
 * result.
 */
#include "runtime/Rectangle.h"

#include <algorithm>

namespace rt {

bool Rectangle::intersects(const Rectangle& o) const { return !intersection(o).isEmpty(); }

Rectangle Rectangle::intersection(const Rectangle& o) const {
    double l = std::max(left(), o.left());
    double t = std::max(top(), o.top());
    double r = std::min(right(), o.right());
    double b = std::min(bottom(), o.bottom());
    // Boxes that only touch do not intersect: x ranges 0 to 10 and 10 to 20 give r = l = 10, hence
    // the empty default box.
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& o) const {
    if (o.isEmpty()) return *this;
    if (isEmpty()) return o;
    double l = std::min(left(), o.left());
    double t = std::min(top(), o.top());
    double r = std::max(right(), o.right());
    double b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
}

// Unlike unionWith, keeps boxes without area: {0,0,0,0} and {10,0,0,5} span {0,0,10,5}.
Rectangle Rectangle::span(const Rectangle& o) const {
    double l = std::min(left(), o.left());
    double t = std::min(top(), o.top());
    double r = std::max(right(), o.right());
    double b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
}

// Moves each edge outward; negative values shrink, and width 10 with dx -6 becomes -2, which
// counts as empty.
void Rectangle::inflate(double dx, double dy) {
    x -= dx;
    y -= dy;
    width += 2 * dx;
    height += 2 * dy;
}

Rectangle Rectangle::fromPoints(const Point& a, const Point& b) {
    double l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    return {l, t, std::max(a.x, b.x) - l, std::max(a.y, b.y) - t};
}

}  // namespace rt
