/*
 * Keeps a picture's pixel bytes, which come either from a fill at construction or from a painter
 * that runs on first read. Reads and writes go through ensurePixels, so a painted picture is
 * complete before anything uses it. Each write ends in touch, which raises the version and drops
 * the painter, because painting again would lose the change. Drawing display objects is left to a
 * process-wide hook that has to be set first.
 */
#include "runtime/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "runtime/Diagnostics.h"

namespace rt {
namespace {

constexpr int kMaxSide = 8192;

DrawHook& hookSlot() {
    static DrawHook hook;
    return hook;
}

}  // namespace

void setDrawHook(DrawHook hook) { hookSlot() = std::move(hook); }

const DrawHook& drawHook() { return hookSlot(); }

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillArgb)
    : width_(std::clamp(width, 1, kMaxSide)), height_(std::clamp(height, 1, kMaxSide)), transparent_(transparent) {
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    fillRect(rect(), fillArgb);
}

// Starts from a 1 x 1 picture and swaps in the real size, so no full buffer is allocated yet. The
// painter is set after construction because the constructor's fill calls touch, which would clear
// it; the version that fill raised goes back to 0.
std::shared_ptr<BitmapData> BitmapData::painted(int width, int height, Painter paint) {
    auto b = std::make_shared<BitmapData>(1, 1, true, 0);
    b->width_ = std::clamp(width, 1, kMaxSide);
    b->height_ = std::clamp(height, 1, kMaxSide);
    b->pixels_ = {};
    b->painter_ = std::move(paint);
    b->version_ = 0;
    return b;
}

std::uint8_t* BitmapData::ensurePixels() const {
    // An empty buffer means "not made yet" unless the picture was disposed, so dispose must set
    // its flag.
    if (pixels_.empty() && !disposed_) {
        pixels_.assign(std::size_t(width_) * std::size_t(height_) * 4, 0);
        if (painter_) painter_(pixels_.data());
    }
    return pixels_.data();
}

bool BitmapData::releasePixels() {
    if (!painter_ || disposed_) return false;
    // Swapping with a temporary vector gives the memory back; clear alone would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
    return true;
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    ensurePixels();
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    return (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[0]) << 16) |
           (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Must come before touch: once the painter is gone, the pixels around this one could not be
    // made.
    ensurePixels();
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    p[0] = (argb >> 16) & 0xFF;
    p[1] = (argb >> 8) & 0xFF;
    p[2] = argb & 0xFF;
    p[3] = transparent_ ? (argb >> 24) & 0xFF : 0xFF;
    touch();
}

void BitmapData::fillRect(const Rectangle& area, std::uint32_t argb) {
    Rectangle r = area.intersection(rect());
    if (r.isEmpty()) return;
    ensurePixels();
    // Rounds outwards, so partly covered pixels are filled whole: left 1.5 and right 2.5 fill
    // columns 1 and 2. The intersection above keeps the indexes inside the buffer.
    int x0 = static_cast<int>(std::floor(r.left())), y0 = static_cast<int>(std::floor(r.top()));
    int x1 = static_cast<int>(std::ceil(r.right())), y1 = static_cast<int>(std::ceil(r.bottom()));
    std::uint8_t px[4] = {static_cast<std::uint8_t>((argb >> 16) & 0xFF), static_cast<std::uint8_t>((argb >> 8) & 0xFF),
                          static_cast<std::uint8_t>(argb & 0xFF),
                          static_cast<std::uint8_t>(transparent_ ? (argb >> 24) & 0xFF : 0xFF)};
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)) * 4];
        for (int x = x0; x < x1; ++x) std::copy(px, px + 4, row + static_cast<std::size_t>(x) * 4);
    }
    touch();
}

bool BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform* colorTransform,
                      const Rectangle* clipRect, bool smoothing) {
    if (disposed_) {
        warn("BitmapData", "draw @ the picture was disposed");
        return false;
    }
    const DrawHook& hook = drawHook();
    if (!hook) {
        warn("BitmapData", "draw @ no renderer is installed");
        return false;
    }
    hook(DrawRequest{*this, source, matrix, colorTransform, clipRect, smoothing});
    // Comes after the hook, so a painted target can still make its old pixels while the hook runs.
    touch();
    return true;
}

void BitmapData::dispose() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    // With both sides 0, the range checks in getPixel32 and setPixel32 turn away every coordinate
    // before the empty buffer is indexed.
    width_ = height_ = 0;
    disposed_ = true;
    touch();
}

}  // namespace rt
