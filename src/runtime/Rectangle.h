#pragma once

#include "runtime/Point.h"

namespace rt {

// An axis-aligned box. Width or height of 0 or less is empty; the union ignores empty boxes.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double px, double py, double w, double h) : x(px), y(py), width(w), height(h) {}

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point center() const { return {x + width / 2, y + height / 2}; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }

    // Half-open on the right and bottom edges, like the pixels of the box.
    bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool contains(const Point& p) const { return contains(p.x, p.y); }
    bool intersects(const Rectangle& o) const;
    Rectangle intersection(const Rectangle& o) const;
    Rectangle unionWith(const Rectangle& o) const;
    // The box holding both, empty ones included (bounds of points and lines).
    Rectangle span(const Rectangle& o) const;
    void inflate(double dx, double dy);

    // The smallest box holding both points; the start of a bounds accumulation.
    static Rectangle fromPoints(const Point& a, const Point& b);
    bool operator==(const Rectangle& o) const = default;
};

}  // namespace rt
