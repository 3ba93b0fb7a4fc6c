#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/Compositor.h"

namespace plat {

// Draws a turned or scaled quad (`quad.mapped`) into 32-bit target rows, over what is there and only
// inside `clip`: each target pixel takes the raster between its four nearest pixels, tinted as a plain
// quad is. The raster is premultiplied R, G, B, A in memory; with `swapRedBlue` the target is B, G, R, X
// (an X11 window's surface). The test compositor and the window's software path share it, so the tests
// see the window's pixels. Given an opaque `under` colour (in the target's order), the quad's box is drawn
// over that instead of over what is there: a fill and a draw in one pass.
inline void drawTurned(const Quad& q, std::uint32_t* target, std::size_t pitchPixels, const PixelBox& clip,
                       bool swapRedBlue, const std::uint32_t* under = nullptr) {
    const PixelBox box{std::max(clip.x0, q.clip.x0), std::max(clip.y0, q.clip.y0), std::min(clip.x1, q.clip.x1),
                       std::min(clip.y1, q.clip.y1)};
    if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
    // Nothing to draw: the box shows what lies under it.
    auto none = [&] {
        for (int y = box.y0; under && y < box.y1; ++y)
            std::fill(target + std::size_t(y) * pitchPixels + box.x0, target + std::size_t(y) * pitchPixels + box.x1, *under);
    };
    const PixelView& src = q.raster ? q.raster->pixels : PixelView{};
    if (!src.pixels || src.width <= 0 || src.height <= 0) return none();
    // Target to raster, in doubles: the inverse of a small scale must not lose the place.
    const QuadMap& m = q.map;
    const double det = double(m.a) * m.d - double(m.b) * m.c;
    if (!(std::fabs(det) > 1e-9)) return none();
    const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    const double itx = -(ia * m.tx + ic * m.ty), ity = -(ib * m.tx + id * m.ty);

    auto channel = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 256)); };
    const std::uint32_t tr = channel(q.red * q.alpha), tg = channel(q.green * q.alpha), tb = channel(q.blue * q.alpha),
                        ta = channel(q.alpha);
    const bool plain = tr == 256 && tg == 256 && tb == 256 && ta == 256;
    const int w = src.width, h = src.height;
    const auto* base = static_cast<const std::uint8_t*>(src.pixels);
    const FlatTiles& tiles = q.raster->tiles;
    auto texel = [&](int x, int y) -> std::uint32_t {
        if (unsigned(x) >= unsigned(w) || unsigned(y) >= unsigned(h)) return 0;
        if (tiles.blocked) {
            const std::size_t t = std::size_t(y >> FlatTiles::kShift) * std::size_t(tiles.columns) +
                                  std::size_t(x >> FlatTiles::kShift);
            return tiles.blocked[(t << (2 * FlatTiles::kShift)) +
                                 std::size_t(((y & (FlatTiles::kSide - 1)) << FlatTiles::kShift) | (x & (FlatTiles::kSide - 1)))];
        }
        return reinterpret_cast<const std::uint32_t*>(base + std::size_t(y) * std::size_t(src.pitch))[x];
    };
    auto lerp = [](std::uint32_t a, std::uint32_t b, std::uint32_t f) {
        const std::uint32_t g = 256 - f;
        const std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
        const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
        return rb | ag;
    };
    auto scale = [](std::uint32_t p, std::uint32_t s) {
        const std::uint32_t rb = (((p & 0x00FF00FFu) * s + 0x00800080u) >> 8) & 0x00FF00FFu;
        const std::uint32_t ag = (((p >> 8) & 0x00FF00FFu) * s + 0x00800080u) & 0xFF00FF00u;
        return rb | ag;
    };
    // A sample tinted and in the target's channel order; then over what is there.
    auto finish = [&](std::uint32_t p) {
        if (!plain) {
            p = (((p & 0xFF) * tr) >> 8) | (((((p >> 8) & 0xFF) * tg) >> 8) << 8) |
                (((((p >> 16) & 0xFF) * tb) >> 8) << 16) | (((((p >> 24) & 0xFF) * ta) >> 8) << 24);
        }
        return swapRedBlue ? (p & 0xFF00FF00u) | ((p & 0xFF) << 16) | ((p >> 16) & 0xFF) : p;
    };
    auto over = [&](std::uint32_t p, std::uint32_t under) {
        const std::uint32_t rest = 255 - (p >> 24);
        return rest == 0 ? p : p + scale(under, rest + (rest >> 7));
    };
    // A finished sample over what is there, or over the opaque under colour.
    auto blendOne = [&](std::uint32_t p, std::uint32_t there) {
        if ((p >> 24) == 255) return p;
        if (under) return p != 0 ? over(p, *under) : *under;
        return p != 0 ? over(p, there) : there;
    };
    const std::size_t stride = std::size_t(src.pitch) / 4;
    // One sample at 16.16 raster place (u, v), its four nearest pixels blended by the fractions.
    auto sampleOne = [&](std::uint32_t* d, int x, std::int32_t u, std::int32_t v) {
        const int ix = u >> 16, iy = v >> 16;
        // Wholly outside: the four nearest pixels all lie off the raster.
        if (unsigned(ix + 1) > unsigned(w) || unsigned(iy + 1) > unsigned(h)) {
            if (under) d[x] = *under;
            return;
        }
        const bool inside = ix >= 0 && iy >= 0 && ix + 1 < w && iy + 1 < h;
        std::uint32_t p00, p10, p01, p11;
        if (inside) {
            if (tiles.flat) {
                const std::size_t t = std::size_t(iy >> FlatTiles::kShift) * std::size_t(tiles.columns) +
                                      std::size_t(ix >> FlatTiles::kShift);
                if (tiles.flat[t]) {
                    d[x] = blendOne(finish(tiles.colours[t]), d[x]);
                    return;
                }
            }
            const std::uint32_t* r0 = reinterpret_cast<const std::uint32_t*>(base) + std::size_t(iy) * stride + std::size_t(ix);
            p00 = r0[0], p10 = r0[1], p01 = r0[stride], p11 = r0[stride + 1];
        } else {
            p00 = texel(ix, iy), p10 = texel(ix + 1, iy), p01 = texel(ix, iy + 1), p11 = texel(ix + 1, iy + 1);
        }
        std::uint32_t p = p00;
        if (p00 != p10 || p00 != p01 || p00 != p11) {
            const std::uint32_t fx = (std::uint32_t(u) >> 8) & 0xFF, fy = (std::uint32_t(v) >> 8) & 0xFF;
            p = lerp(lerp(p00, p10, fx), lerp(p01, p11, fx), fy);
        }
        d[x] = blendOne(finish(p), d[x]);
    };
#ifdef __SSE2__
    // Four samples of a row whose nearest pixels all lie on the raster, each channel in 16 bits: the same
    // arithmetic as one sample at a time, so that either way gives the very same pixels.
    const __m128i zero = _mm_setzero_si128(), n256 = _mm_set1_epi16(256), n255 = _mm_set1_epi16(255),
                  n128 = _mm_set1_epi16(128), fraction = _mm_set1_epi32(0xFF);
    const __m128i tint = _mm_setr_epi16(short(tr), short(tg), short(tb), short(ta), short(tr), short(tg), short(tb), short(ta));
    auto fourInside = [&](std::uint32_t* d, std::int32_t u, std::int32_t v, std::int32_t du, std::int32_t dv) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(base);
        __m128i top[4], bottom[4];
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t* r0 = pixels + std::size_t((v + i * dv) >> 16) * stride + std::size_t((u + i * du) >> 16);
            top[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0));
            bottom[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + stride));
        }
        const __m128i us = _mm_add_epi32(_mm_set1_epi32(u), _mm_setr_epi32(0, du, 2 * du, 3 * du));
        const __m128i vs = _mm_add_epi32(_mm_set1_epi32(v), _mm_setr_epi32(0, dv, 2 * dv, 3 * dv));
        const __m128i f = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(us, 8), fraction),
                                          _mm_and_si128(_mm_srli_epi32(vs, 8), fraction));
        const __m128i fx = _mm_unpacklo_epi16(f, f), fy = _mm_unpackhi_epi16(f, f);
        const __m128i dst = under ? _mm_set1_epi32(int(*under)) : _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        __m128i out[2];
        for (int k = 0; k < 2; ++k) {
            // Two samples: each pixel's four channels, then the next pixel's.
            const __m128i wx = k ? _mm_unpackhi_epi32(fx, fx) : _mm_unpacklo_epi32(fx, fx);
            const __m128i wy = k ? _mm_unpackhi_epi32(fy, fy) : _mm_unpacklo_epi32(fy, fy);
            const __m128i t = _mm_unpacklo_epi32(top[2 * k], top[2 * k + 1]);
            const __m128i b = _mm_unpacklo_epi32(bottom[2 * k], bottom[2 * k + 1]);
            auto mix = [&](__m128i p, __m128i q, __m128i weight) {
                return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p, _mm_sub_epi16(n256, weight)), _mm_mullo_epi16(q, weight)), 8);
            };
            const __m128i upper = mix(_mm_unpacklo_epi8(t, zero), _mm_unpackhi_epi8(t, zero), wx);
            const __m128i lower = mix(_mm_unpacklo_epi8(b, zero), _mm_unpackhi_epi8(b, zero), wx);
            __m128i p = mix(upper, lower, wy);
            if (!plain) p = _mm_srli_epi16(_mm_mullo_epi16(p, tint), 8);
            if (swapRedBlue) p = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
            // Over what is there: it keeps 255 - alpha of itself (rounded), which is all of it under nothing.
            __m128i rest = _mm_sub_epi16(n255, _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF));
            rest = _mm_add_epi16(rest, _mm_srli_epi16(rest, 7));
            const __m128i there = k ? _mm_unpackhi_epi8(dst, zero) : _mm_unpacklo_epi8(dst, zero);
            out[k] = _mm_add_epi16(p, _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(there, rest), n128), 8));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(out[0], out[1]));
    };
#endif
    constexpr double kOne = 65536.0;
    // Fixed point 16.16 from the box's first pixel centre (raster pixel centres are whole numbers); a raster
    // is never near 32,768 pixels across. Tiles keep the raster's pixels a turned row reads in the cache.
    const double cx = box.x0 + 0.5, cy = box.y0 + 0.5;
    const auto u0 = std::int64_t(std::llround((ia * cx + ic * cy + itx - 0.5) * kOne));
    const auto v0 = std::int64_t(std::llround((ib * cx + id * cy + ity - 0.5) * kOne));
    const auto dux = std::int64_t(std::llround(ia * kOne)), dvx = std::int64_t(std::llround(ib * kOne));
    const auto duy = std::int64_t(std::llround(ic * kOne)), dvy = std::int64_t(std::llround(id * kOne));
    constexpr int kTileW = 32, kTileH = 16;
    // A sample whose four pixels lie in tiles of one colour is that colour.
    // A block whose corner samples all lie past one edge of the raster lies past it whole (samples are
    // linear in the target), as the corners of a turned picture's box do.
    const std::int64_t uMin = -65536, uMax = std::int64_t(w) << 16, vMin = -65536, vMax = std::int64_t(h) << 16;
    auto beyond = [&](int x0, int y0, int x1, int y1) {
        int below = 0, above = 0, over = 0, under = 0;
        for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}}) {
            const std::int64_t u = u0 + (x - box.x0) * dux + (y - box.y0) * duy;
            const std::int64_t v = v0 + (x - box.x0) * dvx + (y - box.y0) * dvy;
            below += u < uMin, above += u >= uMax, over += v < vMin, under += v >= vMax;
        }
        return below == 4 || above == 4 || over == 4 || under == 4;
    };
    // A block whose samples all start in tiles of one colour (their corners bound them) is that colour:
    // the inside of a turned picture of broad areas is drawn block by block.
    auto uniform = [&](int x0, int y0, int x1, int y1, std::uint32_t& colour) {
        if (!tiles.flat) return false;
        std::int64_t uLo = INT64_MAX, uHi = INT64_MIN, vLo = INT64_MAX, vHi = INT64_MIN;
        for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x0, y1}, std::pair{x1, y1}}) {
            const std::int64_t u = u0 + (x - box.x0) * dux + (y - box.y0) * duy;
            const std::int64_t v = v0 + (x - box.x0) * dvx + (y - box.y0) * dvy;
            uLo = std::min(uLo, u), uHi = std::max(uHi, u), vLo = std::min(vLo, v), vHi = std::max(vHi, v);
        }
        if (uLo < 0 || vLo < 0 || (uHi >> 16) + 1 >= w || (vHi >> 16) + 1 >= h) return false;
        const int cx0 = int(uLo >> (16 + FlatTiles::kShift)), cx1 = int(uHi >> (16 + FlatTiles::kShift));
        const int cy0 = int(vLo >> (16 + FlatTiles::kShift)), cy1 = int(vHi >> (16 + FlatTiles::kShift));
        const std::size_t first = std::size_t(cy0) * std::size_t(tiles.columns) + std::size_t(cx0);
        if (!tiles.flat[first]) return false;
        colour = tiles.colours[first];
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) {
                const std::size_t t = std::size_t(cy) * std::size_t(tiles.columns) + std::size_t(cx);
                if (!tiles.flat[t] || tiles.colours[t] != colour) return false;
            }
        return true;
    };
    for (int ty = box.y0; ty < box.y1; ty += kTileH)
        for (int tx = box.x0; tx < box.x1; tx += kTileW)
            for (int y = ty; y < std::min(ty + kTileH, box.y1); ++y) {
                const int bx1 = std::min(tx + kTileW, box.x1), by1 = std::min(ty + kTileH, box.y1);
                if (y == ty && beyond(tx, ty, bx1 - 1, by1 - 1)) {
                    for (int fy = ty; under && fy < by1; ++fy)
                        std::fill(target + std::size_t(fy) * pitchPixels + tx, target + std::size_t(fy) * pitchPixels + bx1,
                                  *under);
                    break;
                }
                if (std::uint32_t flatColour = 0; y == ty && uniform(tx, ty, bx1 - 1, by1 - 1, flatColour)) {
                    const std::uint32_t c = finish(flatColour);
                    for (int fy = ty; fy < by1; ++fy) {
                        std::uint32_t* row = target + std::size_t(fy) * pitchPixels;
                        if ((c >> 24) == 255) std::fill(row + tx, row + bx1, c);
                        else if (under) std::fill(row + tx, row + bx1, c != 0 ? over(c, *under) : *under);
                        else if (c != 0)
                            for (int x = tx; x < bx1; ++x) row[x] = over(c, row[x]);
                    }
                    break;
                }
                const int xEnd = std::min(tx + kTileW, box.x1);
                auto u = std::int32_t(u0 + (tx - box.x0) * dux + (y - box.y0) * duy);
                auto v = std::int32_t(v0 + (tx - box.x0) * dvx + (y - box.y0) * dvy);
                const auto du = std::int32_t(dux), dv = std::int32_t(dvx);
                std::uint32_t* d = target + std::size_t(y) * pitchPixels;
                int x = tx;
#ifdef __SSE2__
                for (; x + 4 <= xEnd; x += 4, u += 4 * du, v += 4 * dv) {
                    // Samples move linearly along the row: the first and the last bound the four.
                    const int ix0 = u >> 16, iy0 = v >> 16, ix3 = (u + 3 * du) >> 16, iy3 = (v + 3 * dv) >> 16;
                    if (std::min(ix0, ix3) < 0 || std::min(iy0, iy3) < 0 || std::max(ix0, ix3) + 1 >= w ||
                        std::max(iy0, iy3) + 1 >= h) {
                        for (int i = 0; i < 4; ++i) sampleOne(d, x + i, u + i * du, v + i * dv);
                        continue;
                    }
                    if (tiles.flat) {
                        const std::size_t t0 = std::size_t(iy0 >> FlatTiles::kShift) * std::size_t(tiles.columns) +
                                               std::size_t(ix0 >> FlatTiles::kShift);
                        const std::size_t t3 = std::size_t(iy3 >> FlatTiles::kShift) * std::size_t(tiles.columns) +
                                               std::size_t(ix3 >> FlatTiles::kShift);
                        // A tile is a square: all four lie in it when the first and the last do.
                        if (t0 == t3 && tiles.flat[t0]) {
                            const std::uint32_t c = finish(tiles.colours[t0]);
                            for (int i = 0; i < 4; ++i) d[x + i] = blendOne(c, d[x + i]);
                            continue;
                        }
                    }
                    fourInside(d + x, u, v, du, dv);
                }
#endif
                for (; x < xEnd; ++x, u += du, v += dv) sampleOne(d, x, u, v);
            }
}

}  // namespace plat
