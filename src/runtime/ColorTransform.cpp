/*
 * Applies colour transforms to bytes, packed colours and fractional alpha, and folds nested
 * transforms into one. The byte and packed forms share one rounding and clamping step, so they
 * agree on every colour channel.
 */
#include "runtime/ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

std::uint8_t channel(double value, double mul, double off) {
    double v = std::round(value * mul + off);
    // Clamps before the cast, since converting an out-of-range double to a byte is undefined.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

}  // namespace

ColorTransform ColorTransform::concat(const ColorTransform& o) const {
    // Expands (v * m1 + o1) * m2 + o2. With 0.5 and 10 inside 2 and 5, the result is multiplier 1
    // and offset 25, so 100 becomes 125. Nothing is clamped between the two steps.
    return {redMultiplier * o.redMultiplier,
            greenMultiplier * o.greenMultiplier,
            blueMultiplier * o.blueMultiplier,
            alphaMultiplier * o.alphaMultiplier,
            redOffset * o.redMultiplier + o.redOffset,
            greenOffset * o.greenMultiplier + o.greenOffset,
            blueOffset * o.blueMultiplier + o.blueOffset,
            alphaOffset * o.alphaMultiplier + o.alphaOffset};
}

void ColorTransform::apply(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a) const {
    r = channel(r, redMultiplier, redOffset);
    g = channel(g, greenMultiplier, greenOffset);
    b = channel(b, blueMultiplier, blueOffset);
    a = channel(a, alphaMultiplier, alphaOffset);
}

std::uint32_t ColorTransform::applyToRgb(std::uint32_t rgb) const {
    std::uint32_t r = channel((rgb >> 16) & 0xFF, redMultiplier, redOffset);
    std::uint32_t g = channel((rgb >> 8) & 0xFF, greenMultiplier, greenOffset);
    std::uint32_t b = channel(rgb & 0xFF, blueMultiplier, blueOffset);
    return (r << 16) | (g << 8) | b;
}

double ColorTransform::applyToAlpha(double alpha) const {
    // Alpha here runs 0..1, so the offset is scaled down: 51 adds 0.2.
    return std::clamp(alpha * alphaMultiplier + alphaOffset / 255.0, 0.0, 1.0);
}

bool ColorTransform::isIdentity() const { return *this == ColorTransform(); }

bool ColorTransform::isAlphaOnly() const {
    ColorTransform t = *this;
    t.alphaMultiplier = 1;
    return t.isIdentity();
}

}  // namespace rt
