#pragma once

#include <cstdint>

namespace rt {

// Per-channel multiplier and offset (offsets in 0..255 units). A display object's alpha is its
// alphaMultiplier, so replacing the whole transform replaces the alpha too; callers that want to keep it
// copy alpha into the new transform.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    ColorTransform() = default;
    ColorTransform(double rm, double gm, double bm, double am, double ro = 0, double go = 0, double bo = 0,
                   double ao = 0)
        : redMultiplier(rm), greenMultiplier(gm), blueMultiplier(bm), alphaMultiplier(am), redOffset(ro),
          greenOffset(go), blueOffset(bo), alphaOffset(ao) {}

    // This transform applied first, then `outer` (a child's transform concatenated with its parent's).
    ColorTransform concat(const ColorTransform& outer) const;

    // Applies the transform to one straight-alpha RGBA pixel, clamping to 0..255.
    void apply(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a) const;
    // Applies it to a 0xRRGGBB colour with an alpha of 0..1 (vector fills and text colours).
    std::uint32_t applyToRgb(std::uint32_t rgb) const;
    double applyToAlpha(double alpha) const;

    // All multipliers 1 and all offsets 0.
    bool isIdentity() const;
    // Only the alpha multiplier differs from identity.
    bool isAlphaOnly() const;
    bool operator==(const ColorTransform& o) const = default;
};

}  // namespace rt
