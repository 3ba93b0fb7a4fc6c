#pragma once

#include <atomic>
#include <cstdint>

#include "platform/PixelView.h"

namespace plat {

// A baked picture a compositor may keep (as a texture): premultiplied RGBA. The id changes whenever the
// pixels do, so a compositor never needs to compare them. Once a compositor that holds it has its copy,
// the pixels may be gone (null, with the size kept).
// The tiles of a raster drawn turned (kSide pixels square, row by row), each either of one colour throughout
// or mixed: sampling inside a tile of one colour reads none of the raster's pixels.
struct FlatTiles {
    static constexpr int kShift = 3, kSide = 1 << kShift;
    int columns = 0;
    const std::uint32_t* colours = nullptr;  // the colour of each tile of one colour
    // Whether it is, with the next column and row after it (its padded block below): then any four
    // neighbouring pixels starting in it are that colour.
    const std::uint8_t* flat = nullptr;
    // Each tile's pixels and the next column and row after them (0 past the raster's edge), kPadded
    // square, tile by tile: the four pixels a sample starting in a tile reads lie in its own block, and a
    // turned row of samples reads a few pages rather than one per raster row it crosses.
    static constexpr int kPadded = kSide + 1;
    const std::uint32_t* padded = nullptr;
};

struct Raster {
    std::uint64_t id = 0;
    PixelView pixels;
    bool opaque = false;  // every pixel has full alpha
    FlatTiles tiles;      // for a raster drawn turned; none otherwise
};

// Half-open pixel rectangle of the target.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// Where a backdrop holds saved pixels: the box of its largest save since it was made anew (for a target
// of another size or layout), which later saves inside it refresh and saves around it widen.
class BackdropExtent {
public:
    void madeAnew(const PixelBox& saved) { held_ = saved; }
    void saved(const PixelBox& box) {
        if (contains(box, held_)) held_ = box;
    }
    bool holds(const PixelBox& box) const { return box.x1 <= box.x0 || box.y1 <= box.y0 || contains(held_, box); }

private:
    static bool contains(const PixelBox& outer, const PixelBox& inner) {
        return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
    }
    PixelBox held_;
};

// Where a turned or scaled raster lands: the target point of raster point (x, y) is
// (a x + c y + tx, b x + d y + ty), raster pixel (0, 0) covering [0, 1) x [0, 1).
struct QuadMap {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    friend bool operator==(const QuadMap&, const QuadMap&) = default;
};

// One raster drawn at its own size with its top left at (x, y) of the target, its straight colour
// multiplied by the tint (each in 0..1), only inside the clip (which lies within the raster's place).
// A mapped quad is drawn through `map` instead of at (x, y), sampled between raster pixels; its raster
// keeps its pixels. Without a raster, the clip is filled with the tint as a straight colour (upright
// solid rectangles).
struct Quad {
    const Raster* raster = nullptr;
    std::uint64_t rasterId = 0;
    int x = 0, y = 0;
    float red = 1, green = 1, blue = 1, alpha = 1;
    PixelBox clip;
    bool mapped = false;
    QuadMap map;

    bool operator==(const Quad& o) const {
        return rasterId == o.rasterId && x == o.x && y == o.y && red == o.red && green == o.green &&
               blue == o.blue && alpha == o.alpha && clip == o.clip && mapped == o.mapped &&
               (!mapped || map == o.map);
    }
};

// Puts a frame together from quads: the window through SDL_Renderer, or an image for tests.
class Compositor {
public:
    Compositor() = default;
    virtual ~Compositor() = default;
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;
    // This compositor among every one made, never another's, even at an address a gone one had: what a
    // renderer knows of the pixels a compositor keeps (its target's last frame, its backdrop) is known
    // of this number.
    std::uint64_t serial() const { return serial_; }
    // Starts a frame: everything black, then `stage` filled with the stage colour (0xRRGGBB).
    virtual void begin(const PixelBox& stage, std::uint32_t stageRgb) = 0;
    virtual void draw(const Quad& quad) = 0;
    // Finishes the frame and shows it; rasters neither drawn nor kept in it may be let go.
    virtual void end() = 0;

    // Starts a frame that redraws only some areas: the rest of the target keeps the last frame. False
    // when the target keeps nothing between frames (then the frame is drawn whole with begin).
    virtual bool beginPartial(const PixelBox& /*stage*/, std::uint32_t /*stageRgb*/) { return false; }
    // In a partial frame: fills the area as begin would and clips the draws that follow to it.
    virtual void area(const PixelBox& /*area*/) {}
    // In a partial frame: a quad still on show outside the areas, whose raster must stay.
    virtual void keep(const Quad& /*quad*/) {}

    // A target that keeps a backdrop: a copy of some of its pixels (what lies under a pulsing overlay),
    // so that a frame where only the overlay's alpha changed is one copy and one blend of its band.
    virtual bool keepsBackdrop() const { return false; }
    // Copies the target's box, as drawn so far, into the backdrop.
    virtual void saveBackdrop(const PixelBox& /*box*/) {}
    // In a partial frame: puts the backdrop back in the box and clips the draws that follow to it. False,
    // with nothing done, when the backdrop was not saved for a target of the size and layout it has now.
    virtual bool restoreBackdrop(const PixelBox& /*box*/) { return false; }

    // A compositor that copies each raster it draws (a texture) and keeps the copy until `forget`:
    // whoever made the raster may then let its own pixels go.
    virtual bool holds(std::uint64_t /*rasterId*/) const { return false; }
    // The raster is gone for good; its copy may go too.
    virtual void forget(std::uint64_t /*rasterId*/) {}

private:
    static std::uint64_t nextSerial() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }
    const std::uint64_t serial_ = nextSerial();
};

}  // namespace plat
