#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>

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
                for (int x = tx; x < xEnd; ++x, u += du, v += dv) {
                    const int ix = u >> 16, iy = v >> 16;
                    // Wholly outside: the four nearest pixels all lie off the raster.
                    if (unsigned(ix + 1) > unsigned(w) || unsigned(iy + 1) > unsigned(h)) {
                        if (under) d[x] = *under;
                        continue;
                    }
                    std::uint32_t p00, p10, p01, p11;
                    const bool inside = ix >= 0 && iy >= 0 && ix + 1 < w && iy + 1 < h;
                    std::uint32_t p;
                    if (inside && tiles.flat) {
                        const std::size_t t = std::size_t(iy >> FlatTiles::kShift) * std::size_t(tiles.columns) +
                                              std::size_t(ix >> FlatTiles::kShift);
                        if (tiles.flat[t]) {
                            // A run of samples in this tile all take its colour.
                            const std::uint32_t c = finish(tiles.colours[t]);
                            const int tileX = ix >> FlatTiles::kShift, tileY = iy >> FlatTiles::kShift;
                            const bool opaque = (c >> 24) == 255;
                            for (;;) {
                                if (opaque) d[x] = c;
                                else if (under) d[x] = c != 0 ? over(c, *under) : *under;
                                else if (c != 0) d[x] = over(c, d[x]);
                                if (x + 1 >= xEnd || ((u + du) >> (16 + FlatTiles::kShift)) != tileX ||
                                    ((v + dv) >> (16 + FlatTiles::kShift)) != tileY)
                                    break;
                                ++x, u += du, v += dv;
                            }
                            continue;
                        }
                    }
                    if (inside && tiles.blocked && (ix & (FlatTiles::kSide - 1)) != FlatTiles::kSide - 1 &&
                        (iy & (FlatTiles::kSide - 1)) != FlatTiles::kSide - 1) {
                        // All four in one tile: neighbours along its rows and down one of them.
                        const std::size_t t = std::size_t(iy >> FlatTiles::kShift) * std::size_t(tiles.columns) +
                                              std::size_t(ix >> FlatTiles::kShift);
                        const std::uint32_t* at = tiles.blocked + (t << (2 * FlatTiles::kShift)) +
                                                 std::size_t(((iy & (FlatTiles::kSide - 1)) << FlatTiles::kShift) |
                                                             (ix & (FlatTiles::kSide - 1)));
                        p00 = at[0], p10 = at[1], p01 = at[FlatTiles::kSide], p11 = at[FlatTiles::kSide + 1];
                    } else if (inside && !tiles.blocked) {
                        const auto* r0 =
                            reinterpret_cast<const std::uint32_t*>(base + std::size_t(iy) * std::size_t(src.pitch)) + ix;
                        const auto* r1 =
                            reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(r0) + src.pitch);
                        p00 = r0[0], p10 = r0[1], p01 = r1[0], p11 = r1[1];
                    } else {
                        p00 = texel(ix, iy), p10 = texel(ix + 1, iy), p01 = texel(ix, iy + 1), p11 = texel(ix + 1, iy + 1);
                    }
                    p = p00;
                    if (p00 != p10 || p00 != p01 || p00 != p11) {
                        const std::uint32_t fx = (std::uint32_t(u) >> 8) & 0xFF, fy = (std::uint32_t(v) >> 8) & 0xFF;
                        p = lerp(lerp(p00, p10, fx), lerp(p01, p11, fx), fy);
                    }
                    p = finish(p);
                    if ((p >> 24) == 255) d[x] = p;
                    else if (under) d[x] = p != 0 ? over(p, *under) : *under;
                    else if (p != 0) d[x] = over(p, d[x]);
                }
            }
}

}  // namespace plat
