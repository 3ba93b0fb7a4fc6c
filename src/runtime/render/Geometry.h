#pragma once

#include <algorithm>
#include <cmath>

namespace rt {

struct Vec2 {
    float x = 0;
    float y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty (the display list's matrix layout).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotation(float radians) {
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float determinant() const { return a * d - b * c; }
    bool isTranslationOnly() const { return a == 1 && b == 0 && c == 0 && d == 1; }
    // Largest stretch of a unit vector: how much a local length can grow on screen.
    float maxScale() const {
        return std::sqrt(std::max(a * a + b * b, c * c + d * d));
    }
    // False when the map flattens the plane (nothing it draws can be seen).
    bool invert(Affine& out) const {
        float det = determinant();
        if (!(std::fabs(det) > 1e-12f)) return false;
        float id = 1.0f / det;
        out.a = d * id;
        out.b = -b * id;
        out.c = -c * id;
        out.d = a * id;
        out.tx = -(out.a * tx + out.c * ty);
        out.ty = -(out.b * tx + out.d * ty);
        return true;
    }
};

// l * r maps a point through r first, then l: parent * child.
inline Affine operator*(const Affine& l, const Affine& r) {
    return {l.a * r.a + l.c * r.b,   l.b * r.a + l.d * r.b,   l.a * r.c + l.c * r.d,
            l.b * r.c + l.d * r.d,   l.a * r.tx + l.c * r.ty + l.tx, l.b * r.tx + l.d * r.ty + l.ty};
}

// Integer pixel rectangle, half-open: [x0, x1) x [y0, y1).
struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    IRect intersect(const IRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    IRect unite(const IRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    friend bool operator==(const IRect&, const IRect&) = default;
};

}  // namespace rt
