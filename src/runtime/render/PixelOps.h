#pragma once

#include <cstdint>

// Arithmetic on premultiplied pixel words (bytes R, G, B, A), two channels at a time.
namespace rt::px {

// 0..255 to a 0..256 scale, so 255 leaves a pixel unchanged.
inline std::uint32_t to256(std::uint32_t a) { return a + (a >> 7); }

inline std::uint32_t scale(std::uint32_t p, std::uint32_t s256) {
    // Rounded: 255 * 256 + 128 still fits each 16-bit lane.
    std::uint32_t rb = (((p & 0x00FF00FFu) * s256 + 0x00800080u) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = (((p >> 8) & 0x00FF00FFu) * s256 + 0x00800080u) & 0xFF00FF00u;
    return rb | ag;
}

inline std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
    std::uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (src == 0) return dst;
    return src + scale(dst, to256(255 - sa));
}

inline std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f256) {
    std::uint32_t g = 256 - f256;
    std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f256) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f256) & 0xFF00FF00u;
    return rb | ag;
}

// Blends one colour over a run of pixels, each weighted by its coverage.
inline void blendSolid(std::uint32_t* d, const std::uint8_t* cov, int n, std::uint32_t color) {
    const std::uint32_t ca = color >> 24;
    if (ca == 0) return;
    for (int i = 0; i < n; ++i) {
        std::uint32_t c = cov[i];
        if (c == 0) continue;
        if (c == 255) {
            d[i] = ca == 255 ? color : over(color, d[i]);
        } else {
            d[i] = over(scale(color, to256(c)), d[i]);
        }
    }
}

}  // namespace rt::px
