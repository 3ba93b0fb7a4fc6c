#pragma once

#include <algorithm>
#include <cstdint>

namespace rt {

// A straight (not premultiplied) RGBA colour.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    // 0xRRGGBB plus an alpha in [0, 1], the way the display list names colours.
    static Rgba fromRgb(std::uint32_t rgb, float alpha = 1.0f) {
        float al = std::clamp(alpha, 0.0f, 1.0f);
        return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb),
                std::uint8_t(al * 255.0f + 0.5f)};
    }
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Per-channel multiplier and offset on straight colour, offsets in 0..255 units:
// c' = clamp(c * mul + add). Combining a parent's with a child's gives what the subtree shows.
struct ColorXform {
    float rMul = 1, gMul = 1, bMul = 1, aMul = 1;
    float rAdd = 0, gAdd = 0, bAdd = 0, aAdd = 0;

    bool isIdentity() const {
        return rMul == 1 && gMul == 1 && bMul == 1 && aMul == 1 && rAdd == 0 && gAdd == 0 &&
               bAdd == 0 && aAdd == 0;
    }
    // Only the alpha multiplier differs from identity: a cheap scale of premultiplied pixels.
    bool isAlphaOnly() const {
        return rMul == 1 && gMul == 1 && bMul == 1 && rAdd == 0 && gAdd == 0 && bAdd == 0 &&
               aAdd == 0;
    }
    static ColorXform alpha(float a) {
        ColorXform x;
        x.aMul = a;
        return x;
    }
    Rgba apply(Rgba c) const {
        auto ch = [](float v, float m, float o) {
            return std::uint8_t(std::clamp(v * m + o, 0.0f, 255.0f) + 0.5f);
        };
        return {ch(c.r, rMul, rAdd), ch(c.g, gMul, gAdd), ch(c.b, bMul, bAdd), ch(c.a, aMul, aAdd)};
    }
};

// child applied first, then parent.
inline ColorXform concat(const ColorXform& parent, const ColorXform& child) {
    ColorXform o;
    o.rMul = parent.rMul * child.rMul;
    o.gMul = parent.gMul * child.gMul;
    o.bMul = parent.bMul * child.bMul;
    o.aMul = parent.aMul * child.aMul;
    o.rAdd = parent.rMul * child.rAdd + parent.rAdd;
    o.gAdd = parent.gMul * child.gAdd + parent.gAdd;
    o.bAdd = parent.bMul * child.bAdd + parent.bAdd;
    o.aAdd = parent.aMul * child.aAdd + parent.aAdd;
    return o;
}

}  // namespace rt
