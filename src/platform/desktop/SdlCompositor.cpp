/*
 * Draws a frame's quads through an SDL renderer and, where a software surface lies under it,
 * writes many of the pixels itself. A frame is begin(), or beginPartial() with area() or
 * restoreBackdrop() for each box to redo, then draw() for the quads and end(). Filling a box or
 * putting its backdrop back is put off until a draw needs the pixels beneath it, which saves the
 * work when the draw covers them. Textures are cached by raster id in textures_, and recent_ and
 * last_ point at the same textures by draw position. SDL queues its commands, so direct writes
 * have to be ordered against that queue with a flush.
 */
#include "platform/desktop/SdlCompositor.h"

#include <SDL2/SDL.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/PixelRuns.h"
#include "platform/TurnedDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plat {

namespace {

// Clamping first keeps the cast in range; 0.5 becomes 127.5 and rounds to 128.
Uint8 toByte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

// The renderer must still exist here, since destroying an SDL renderer frees its textures too.
SdlCompositor::~SdlCompositor() { clear(); }

void SdlCompositor::clear() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
    textures_.clear();
    // Both lists hold bare pointers to the textures just destroyed, so they go with them.
    recent_.clear();
    last_.clear();
}

// An id without a texture is ignored. Slots are blanked, not erased: textureFor() looks quads up
// by position, and erasing one would move all that follow. A blank slot's null pointer reads as no
// match.
void SdlCompositor::forget(std::uint64_t rasterId) {
    auto it = textures_.find(rasterId);
    if (it == textures_.end()) return;
    // Only its own places go: the rest of those frames is likely drawn again.
    for (auto* places : {&recent_, &last_})
        for (auto& r : *places)
            if (r.first == rasterId) r = {0, nullptr};
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

// Finds the raster's texture by its place in the last frame, then near that place, then by id, and
// builds one only when all three miss. The id alone identifies the pixels, so a raster whose
// pixels changed needs a new id or a forget() first. Null means there were no pixels to build from
// or SDL refused the texture.
SDL_Texture* SdlCompositor::textureFor(const Raster& raster) {
    const std::size_t at = drawIndex_++;
    // drawTurned() can advance drawIndex_ without filling a slot, so the list may have to grow by
    // more than one; the gaps stay blank.
    if (recent_.size() <= at) recent_.resize(at + 1, {0, nullptr});
    // The last frame's quad at the same place, give or take the few quads that came or went before it.
    auto lastAt = [&](std::ptrdiff_t i) {
        return i >= 0 && std::size_t(i) < last_.size() && last_[std::size_t(i)].first == raster.id ? last_[std::size_t(i)].second
                                                                                                  : nullptr;
    };
    const auto here = std::ptrdiff_t(at);
    SDL_Texture* seen = lastAt(here + shift_);
    // shift_ carries over to the quads that follow. With two new quads at the front, the quad now
    // at 2 was at 0: it is found at d = 2, shift_ becomes -2, and its successors match at the
    // first try.
    for (std::ptrdiff_t d = 1; !seen && d <= kShiftReach; ++d) {
        if ((seen = lastAt(here + shift_ + d))) shift_ += d;
        else if ((seen = lastAt(here + shift_ - d))) shift_ -= d;
    }
    if (!seen)
        if (auto it = textures_.find(raster.id); it != textures_.end()) seen = it->second;
    if (seen) {
        recent_[at] = {raster.id, seen};
        return seen;
    }
    const PixelView& p = raster.pixels;
    // A raster without pixels can still be drawn from the cache, but cannot start a texture.
    if (!p.pixels) return nullptr;
    // The software renderer's streaming texture is its own surface: the pixels go straight into it. A GPU
    // renderer would keep a second, staging copy of a streaming texture, so it gets a static one.
    const bool software = window_ != nullptr || surface_ != nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, p.width, p.height);
    if (!t) return nullptr;
    void* target = nullptr;
    int pitch = 0;
    std::vector<Uint32> staging;
    // A failed lock falls back to the staging copy as well. Whether staging is empty decides below
    // how the texture is finished.
    if (!software || SDL_LockTexture(t, nullptr, &target, &pitch) != 0) {
        staging.resize(std::size_t(p.width) * std::size_t(p.height));
        target = staging.data();
        pitch = p.width * 4;
    }
    // SDL blends straight colour: undo the premultiplication once, here.
    for (int y = 0; y < p.height; ++y) {
        // Rows are stepped in bytes by each side's own pitch, which may exceed the width times
        // four.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p.pixels) + std::size_t(y) * std::size_t(p.pitch));
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target) + std::size_t(y) * std::size_t(pitch));
        for (int x = 0; x < p.width; ++x) {
            const Uint32 w = row[x];
            const Uint32 a = w >> 24;
            // The raster has red in its lowest byte and the texture has blue there, so the
            // channels change places when they are packed again.
            Uint32 r = w & 0xFF, g = (w >> 8) & 0xFF, b = (w >> 16) & 0xFF;
            if (a != 0 && a != 255) {
                // Red 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The cap catches a channel
                // larger than its alpha; alpha 0 is left out because it cannot be divided by.
                r = std::min<Uint32>(255, (r * 255 + a / 2) / a);
                g = std::min<Uint32>(255, (g * 255 + a / 2) / a);
                b = std::min<Uint32>(255, (b * 255 + a / 2) / a);
            }
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    if (staging.empty()) SDL_UnlockTexture(t);
    else SDL_UpdateTexture(t, nullptr, staging.data(), pitch);
    textures_[raster.id] = t;
    recent_[at] = {raster.id, t};
    return t;
}

// The frame just drawn becomes the one to look places up in. No texture is freed here: one that is
// no longer drawn stays in textures_ until forget() or clear().
void SdlCompositor::startDraws() {
    drawIndex_ = 0;
    shift_ = 0;
    last_.swap(recent_);
    recent_.clear();
}

// Asked for on each use because SDL replaces a window's surface when the window is resized. Null
// stands for a renderer without a software surface, and callers then leave the work to SDL.
SDL_Surface* SdlCompositor::softwareSurface() const { return window_ ? SDL_GetWindowSurface(window_) : surface_; }

// Redraws parts of a surface that still holds the last frame, so nothing is cleared here. Without
// a software surface it returns false before touching the frame's state.
bool SdlCompositor::beginPartial(const PixelBox&, std::uint32_t stageRgb) {
    if (!window_ && !surface_) return false;
    startDraws();
    partial_ = true;
    stageRgb_ = stageRgb;
    areas_.clear();
    return true;
}

// Work pending for the previous box is settled first, since area_ and the clip rectangle are about
// to change. restoreBackdrop() does the same, so a fill and a backdrop are not pending together.
void SdlCompositor::area(const PixelBox& a) {
    putBackdrop();
    putFill();
    areas_.push_back(a);
    area_ = a;
    const SDL_Rect r{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
    SDL_RenderSetClipRect(renderer_, &r);
    // Filled when the first draw needs it, unless that draw covers the area opaquely.
    pendingFill_ = true;
    fillRgb_ = stageRgb_;
}

void SdlCompositor::putFill() {
    if (!pendingFill_) return;
    pendingFill_ = false;
    // The colour is 0xRRGGBB and each cast keeps the low byte: 0x112233 gives 0x11, 0x22 and 0x33.
    fillOpaque(area_, Uint8(fillRgb_ >> 16), Uint8(fillRgb_ >> 8), Uint8(fillRgb_));
}

// Writes the pixels directly when the surface has 32-bit pixels and needs no lock, and otherwise
// queues an SDL rectangle.
void SdlCompositor::fillOpaque(const PixelBox& box, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = softwareSurface();
    if (s && s->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(s)) {
        // Plain stores: SDL fills past the cache, and the draws that follow read the fill straight back.
        SDL_RenderFlush(renderer_);
        // Direct writes bypass SDL's clip rectangle, so the box is cut to the surface and the
        // current area by hand.
        const PixelBox at = drawable(box, *s);
        const Uint32 c = SDL_MapRGB(s->format, r, g, b);
        for (int y = at.y0; y < at.y1; ++y)
            fillPixels(static_cast<Uint32*>(s->pixels) + std::size_t(y) * std::size_t(s->pitch / 4) + at.x0,
                       std::size_t(std::max(0, at.x1 - at.x0)), c);
        return;
    }
    const SDL_Rect rect{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
    SDL_RenderFillRect(renderer_, &rect);
}

// True when the quad hides whatever lies under area_, so the pending fill can be skipped. A turned
// raster does not count, as it may leave parts of its clip bare. A clip from 0 to 100 covers an
// area from 10 to 90, but not one from 10 to 110.
bool SdlCompositor::coversArea(const Quad& q) const {
    const bool opaque = q.raster ? q.raster->opaque && !q.mapped : true;
    return opaque && q.alpha >= 1 && q.clip.x0 <= area_.x0 && q.clip.y0 <= area_.y0 && q.clip.x1 >= area_.x1 &&
           q.clip.y1 >= area_.y1;
}

// Tells whether the surface's pixels can be copied in place, as 32-bit values and without a lock.
bool SdlCompositor::keepsBackdrop() const {
    const SDL_Surface* s = softwareSurface();
    return s && s->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(s);
}

// The backdrop is a raw copy in the surface's own format, so a change of size or format makes it
// unusable.
bool SdlCompositor::backdropFits(const SDL_Surface& s) const {
    return backdropWidth_ == s.w && backdropHeight_ == s.h && backdropFormat_ == s.format->format;
}

// Copies the box as it looks now. Pending work and SDL's queue have to land first, or the copy
// would miss them.
void SdlCompositor::saveBackdrop(const PixelBox& box) {
    putBackdrop();
    putFill();
    SDL_Surface* s = softwareSurface();
    if (!s || s->format->BytesPerPixel != 4) return;
    SDL_RenderFlush(renderer_);
    const PixelBox b{std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, s->w), std::min(box.y1, s->h)};
    if (!backdropFits(*s)) {
        backdropWidth_ = s->w, backdropHeight_ = s->h, backdropFormat_ = s->format->format;
        // The old pixels are wiped, and backdropHeld_ is told so before the box is recorded as
        // saved.
        backdrop_.assign(std::size_t(s->w) * std::size_t(s->h), 0);
        backdropHeld_.madeAnew(b);
    }
    backdropHeld_.saved(b);
    for (int y = b.y0; y < b.y1; ++y)
        std::copy_n(static_cast<const Uint32*>(s->pixels) + std::size_t(y) * std::size_t(s->pitch / 4) + b.x0,
                    b.x1 - b.x0, backdrop_.data() + std::size_t(y) * std::size_t(s->w) + b.x0);
}

// Opens a box as area() does, but with saved pixels under it instead of the stage colour. When the
// backdrop does not fit the surface or does not hold the box, it returns false and leaves the
// current area and its pending work alone.
bool SdlCompositor::restoreBackdrop(const PixelBox& box) {
    SDL_Surface* s = softwareSurface();
    if (!s || !backdropFits(*s) ||
        !backdropHeld_.holds({std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, s->w), std::min(box.y1, s->h)}))
        return false;
    putFill();
    // putBackdrop() does not flush by itself. It can rely on this flush because draw() queues
    // nothing while a backdrop is pending.
    SDL_RenderFlush(renderer_);
    putBackdrop();
    areas_.push_back(box);
    // Set before drawable() is called below, which cuts to area_ in a partial frame.
    area_ = box;
    const SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    SDL_RenderSetClipRect(renderer_, &r);
    // Put back when the next draw needs it, unless that draw blends over all of it.
    pendingBackdrop_ = drawable(box, *s);
    return true;
}

void SdlCompositor::putBackdrop() {
    if (!pendingBackdrop_) return;
    const PixelBox b = *pendingBackdrop_;
    // Cleared before the checks, so a backdrop that no longer fits the surface is dropped rather
    // than tried again.
    pendingBackdrop_.reset();
    SDL_Surface* s = softwareSurface();
    if (!s || !backdropFits(*s)) return;
    for (int y = b.y0; y < b.y1; ++y)
        std::copy_n(backdrop_.data() + std::size_t(y) * std::size_t(s->w) + b.x0, b.x1 - b.x0,
                    static_cast<Uint32*>(s->pixels) + std::size_t(y) * std::size_t(s->pitch / 4) + b.x0);
}

void SdlCompositor::begin(const PixelBox& stage, std::uint32_t stageRgb) {
    // The whole target is repainted, so work still pending from before is dropped, not carried
    // out.
    pendingBackdrop_.reset();
    pendingFill_ = false;
    startDraws();
    partial_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Bars only where the stage leaves room for them: one fill of the target is all it takes otherwise.
    if (stage.x0 > 0 || stage.y0 > 0 || stage.x1 < w || stage.y1 < h) {
        // On a target 640 wide, a stage from 100 to 540 leaves a black bar of 100 columns on each
        // side.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, Uint8(stageRgb >> 16), Uint8(stageRgb >> 8), Uint8(stageRgb), 255);
        const SDL_Rect r{stage.x0, stage.y0, stage.x1 - stage.x0, stage.y1 - stage.y0};
        SDL_RenderFillRect(renderer_, &r);
    } else {
        SDL_SetRenderDrawColor(renderer_, Uint8(stageRgb >> 16), Uint8(stageRgb >> 8), Uint8(stageRgb), 255);
        SDL_RenderClear(renderer_);
    }
}

// Takes one of three ways: a plain colour fill, a turned raster, or an unscaled copy. The copy
// tries blendCopy(), then plainCopy(), then SDL_RenderCopy(); a false from the first two hands the
// quad on.
void SdlCompositor::draw(const Quad& q) {
    const bool covers = pendingFill_ && coversArea(q);
    // A turned quad fills the area as it draws.
    if (!covers && !q.mapped) putFill();
    // For an unturned raster the backdrop stays pending, because blendCopy() may read it directly
    // and save a copy.
    if (!q.raster || q.mapped) putBackdrop();
    if (!q.raster) {
        const Uint8 alpha = toByte(q.alpha);
        // A plain fill over all of the area only changes the colour it is to be filled with.
        if (covers) {
            fillRgb_ = (Uint32(toByte(q.red)) << 16) | (Uint32(toByte(q.green)) << 8) | toByte(q.blue);
            return;
        }
        pendingFill_ = false;
        // An alpha of 0.999 also rounds to 255 and is filled as opaque, though coversArea() did
        // not count it as covering.
        if (alpha == 255) {
            fillOpaque(q.clip, toByte(q.red), toByte(q.green), toByte(q.blue));
            return;
        }
        SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, toByte(q.red), toByte(q.green), toByte(q.blue), alpha);
        const SDL_Rect r{q.clip.x0, q.clip.y0, q.clip.x1 - q.clip.x0, q.clip.y1 - q.clip.y0};
        SDL_RenderFillRect(renderer_, &r);
        return;
    }
    if (q.mapped) {
        drawTurned(q);
        return;
    }
    SDL_Texture* t = textureFor(*q.raster);
    if (!t) return;
    // Dropped only once the texture is there; a quad that failed above leaves the fill pending for
    // the next draw or end().
    pendingFill_ = false;
    const Uint8 alpha = toByte(q.alpha);
    SDL_SetTextureBlendMode(t, q.raster->opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Quads of one raster share the texture, which keeps its last settings, so they are set for
    // each draw.
    SDL_SetTextureColorMod(t, toByte(q.red), toByte(q.green), toByte(q.blue));
    const bool modulated = alpha != 255 || q.red != 1 || q.green != 1 || q.blue != 1;
    if ((modulated || !q.raster->opaque) && blendCopy(t, q, q.clip)) return;
    // From here on the quad may cover just part of the box, and SDL's copy knows nothing of the
    // backdrop.
    putBackdrop();
    if (!modulated && q.raster->opaque && plainCopy(t, q, q.clip)) return;
    // The direct copies take alpha from the quad itself; only SDL's copy needs it on the texture.
    SDL_SetTextureAlphaMod(t, alpha);
    // The clip lies within the raster's place: copy just that part, unscaled.
    const SDL_Rect src{q.clip.x0 - q.x, q.clip.y0 - q.y, q.clip.x1 - q.clip.x0, q.clip.y1 - q.clip.y0};
    const SDL_Rect dst{q.clip.x0, q.clip.y0, src.w, src.h};
    if (src.w > 0 && src.h > 0) SDL_RenderCopy(renderer_, t, &src, &dst);
}

// Cuts a box to the surface and, in a partial frame, to area_. Boxes that do not meet come out
// reversed: 10 to 20 within an area of 30 to 40 gives 30 to 20, so the result has to be checked
// with x1 <= x0, not for equality.
PixelBox SdlCompositor::drawable(PixelBox b, const SDL_Surface& target) const {
    b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, target.w), std::min(b.y1, target.h)};
    if (partial_)
        b = {std::max(b.x0, area_.x0), std::max(b.y0, area_.y0), std::min(b.x1, area_.x1), std::min(b.y1, area_.y1)};
    return b;
}

// The two formats accepted lay out colour as the ARGB8888 textures do, so pixels can be combined
// without moving channels.
SDL_Surface* SdlCompositor::copyTarget() const {
    SDL_Surface* s = softwareSurface();
    if (!s || SDL_MUSTLOCK(s)) return nullptr;
    const Uint32 f = s->format->format;
    return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888 ? s : nullptr;
}

// Blends the quad's part of the texture straight into the surface. True means done, also when
// nothing of the box is visible; false leaves the quad to the caller's next way.
bool SdlCompositor::blendCopy(SDL_Texture* t, const Quad& q, const PixelBox& box) {
    SDL_Surface* s = copyTarget();
    if (!s) return false;
    const PixelBox b = drawable(box, *s);
    // A clip larger than the area can still match, as both boxes were cut by drawable(). With a
    // partial match the saved pixels must be put back first.
    const bool over = pendingBackdrop_ && b == *pendingBackdrop_;
    if (!over) putBackdrop();
    if (b.x1 <= b.x0 || b.y1 <= b.y0) return true;
    const SDL_Rect from{b.x0 - q.x, b.y0 - q.y, b.x1 - b.x0, b.y1 - b.y0};
    void* pixels = nullptr;
    int pitch = 0;
    // A software renderer's streaming texture: locking it only points at its pixels.
    if (SDL_LockTexture(t, &from, &pixels, &pitch) != 0) return false;
    // Given up only after the lock succeeded; on failure the caller still has to put the backdrop
    // back.
    pendingBackdrop_.reset();
    SDL_RenderFlush(renderer_);
    // The scale ends at 256, so a full factor followed by a shift of 8 changes nothing; 0.5
    // becomes 128.
    auto unit = [](float v) { return Uint32(std::lround(std::clamp(v, 0.0f, 1.0f) * 256)); };
    const Uint32 am = unit(q.alpha), rm = unit(q.red), gm = unit(q.green), bm = unit(q.blue);
    const bool tinted = rm != 256 || gm != 256 || bm != 256;
    // Straight colour: the destination moves towards the source by its alpha (0..256).
    auto blend = [&](Uint32 p, Uint32 o) {
        Uint32 a = ((p >> 24) * am + 128) >> 8;
        if (a == 0) return o;
        if (tinted)
            p = (((((p >> 16) & 0xFF) * rm) >> 8) << 16) | (((((p >> 8) & 0xFF) * gm) >> 8) << 8) | (((p & 0xFF) * bm) >> 8);
        // Stretches 0..255 to 0..256 so that full alpha leaves nothing of the destination. Alpha
        // 128 becomes 129 and keep 127: a source of 200 over 100 gives (100 * 127 + 200 * 129) >>
        // 8 = 150.
        a += a >> 7;
        const Uint32 keep = 256 - a;
        // Red and blue are worked out together. The weights add up to 256, so a channel reaches
        // 255 * 256 at most and does not spill into its neighbour.
        const Uint32 rb = (((o & 0x00FF00FFu) * keep + (p & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu;
        const Uint32 g = ((((o >> 8) & 0xFFu) * keep + ((p >> 8) & 0xFFu) * a) >> 8) & 0xFFu;
        return (o & 0xFF000000u) | rb | (g << 8);
    };
#ifdef __SSE2__
    // The same four pixels at a time, each channel in 16 bits.
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), full = _mm_set1_epi16(256);
    const __m128i alphaMod = _mm_set1_epi16(short(am));
    // The lanes run blue, green, red, alpha; 256 in the last leaves alpha untinted.
    const __m128i tint = _mm_setr_epi16(short(bm), short(gm), short(rm), 256, short(bm), short(gm), short(rm), 256);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF), alphaByte = _mm_set1_epi32(int(0xFF000000u));
    const bool plain = am == 256 && !tinted;
    // Two pixels' weights: what the destination keeps and what the source adds.
    auto weigh = [&](__m128i src, __m128i& keep, __m128i& add) {
        // Copies each pixel's alpha into all four of its lanes. The largest product, 255 * 256 +
        // 128, still fits 16 unsigned bits, hence the logical shifts.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
        a = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, alphaMod), half), 8);
        a = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
        if (tinted) src = _mm_srli_epi16(_mm_mullo_epi16(src, tint), 8);
        keep = _mm_sub_epi16(full, a);
        add = _mm_mullo_epi16(src, a);
    };
    auto mix = [&](__m128i dst, __m128i keep, __m128i add) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(dst, keep), add), 8);
    };
    // Overlays are mostly one colour: four pixels of the colour last seen four times over reuse its weights.
    bool run = false;
    __m128i runPixels = zero, runKeep = full, runAdd = zero;
#endif
    for (int y = 0; y < from.h; ++y) {
        const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + std::size_t(y) * std::size_t(pitch));
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + std::size_t(b.y0 + y) * std::size_t(s->pitch)) + b.x0;
        // Over a backdrop still to be put back, blended from the backdrop: one pass, not a copy and a blend.
        const Uint32* o = over ? backdrop_.data() + std::size_t(b.y0 + y) * std::size_t(backdropWidth_) + b.x0 : d;
        int x = 0;
#ifdef __SSE2__
        for (; x + 4 <= from.w; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
            // Four clear pixels leave the target as it is: it is neither read nor written.
            if (!over && _mm_movemask_epi8(_mm_cmpeq_epi32(sp, zero)) == 0xFFFF) continue;
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(o + x));
            // Four solid pixels drawn as they are replace the colour and keep the target's alpha byte.
            if (plain && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sp, alphaByte), alphaByte)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                                 _mm_or_si128(_mm_and_si128(sp, colour), _mm_and_si128(dp, alphaByte)));
                continue;
            }
            __m128i lo, hi;
            // The four pixels are alike, so one pair of weights serves both halves.
            if (run && _mm_movemask_epi8(_mm_cmpeq_epi32(sp, runPixels)) == 0xFFFF) {
                lo = mix(_mm_unpacklo_epi8(dp, zero), runKeep, runAdd);
                hi = mix(_mm_unpackhi_epi8(dp, zero), runKeep, runAdd);
            } else {
                __m128i keepLo, addLo, keepHi, addHi;
                weigh(_mm_unpacklo_epi8(sp, zero), keepLo, addLo);
                weigh(_mm_unpackhi_epi8(sp, zero), keepHi, addHi);
                lo = mix(_mm_unpacklo_epi8(dp, zero), keepLo, addLo);
                hi = mix(_mm_unpackhi_epi8(dp, zero), keepHi, addHi);
                // Compares all four pixels with the first. A mixed group ends the run, and its
                // weights are not used again.
                run = _mm_movemask_epi8(_mm_cmpeq_epi32(sp, _mm_shuffle_epi32(sp, 0))) == 0xFFFF;
                if (run) runPixels = sp, runKeep = keepLo, runAdd = addLo;
            }
            const __m128i out = _mm_or_si128(_mm_and_si128(_mm_packus_epi16(lo, hi), colour), _mm_and_si128(dp, alphaByte));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
        }
#endif
        // Finishes the row: of 10 pixels the vector loop takes 8 and this one 2. Without SSE2 it
        // does the whole row.
        for (; x < from.w; ++x) d[x] = blend(src[x], o[x]);
    }
    SDL_UnlockTexture(t);
    return true;
}

// Copies an opaque, unmodulated quad without blending. draw() has put the backdrop back by then,
// so this touches only the quad's own pixels.
bool SdlCompositor::plainCopy(SDL_Texture* t, const Quad& q, const PixelBox& box) {
    SDL_Surface* s = copyTarget();
    if (!s) return false;
    const PixelBox b = drawable(box, *s);
    if (b.x1 <= b.x0 || b.y1 <= b.y0) return true;
    const SDL_Rect from{b.x0 - q.x, b.y0 - q.y, b.x1 - b.x0, b.y1 - b.y0};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, &from, &pixels, &pitch) != 0) return false;
    SDL_RenderFlush(renderer_);
    // What SDL's copy leaves: the texture's colour, and its alpha only where the target has alpha.
    const Uint32 keep = s->format->format == SDL_PIXELFORMAT_RGB888 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    for (int y = 0; y < from.h; ++y) {
        const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + std::size_t(y) * std::size_t(pitch));
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + std::size_t(b.y0 + y) * std::size_t(s->pitch)) + b.x0;
        int x = 0;
#ifdef __SSE2__
        const __m128i mask = _mm_set1_epi32(int(keep));
        for (; x + 4 <= from.w; x += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                             _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x)), mask));
#endif
        for (; x < from.w; ++x) d[x] = src[x] & keep;
    }
    SDL_UnlockTexture(t);
    return true;
}

// Draws a raster through its map. With raster pixels at hand and a surface in one of four 32-bit
// layouts, plat::drawTurned() writes the pixels; otherwise SDL draws two textured triangles.
void SdlCompositor::drawTurned(const Quad& q) {
    if (SDL_Surface* s = softwareSurface();
        s && q.raster->pixels.pixels && s->format->BytesPerPixel == 4) {
        const Uint32 f = s->format->format;
        const bool bgr = f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888;
        if (bgr || f == SDL_PIXELFORMAT_BGR888 || f == SDL_PIXELFORMAT_ABGR8888) {
            // No texture is looked up on this way, but the place is still counted, so that later
            // quads keep their positions from frame to frame.
            ++drawIndex_;
            // What the renderer was given before lands first.
            SDL_RenderFlush(renderer_);
            const PixelBox clip = drawable(q.clip, *s);
            // An area still to be filled is filled around the quad's box and, inside it, as it is drawn.
            std::optional<std::uint32_t> under;
            if (pendingFill_ && !SDL_MUSTLOCK(s) && clip.x1 > clip.x0 && clip.y1 > clip.y0) {
                const PixelBox a = drawable(area_, *s);
                // The bands above, below, left and right of the clip. For an area of 100 x 100 and
                // a clip from 20 to 60 both ways they hold 2000, 4000, 800 and 1600 pixels; the
                // clip's own 1600 make up the 10000.
                const PixelBox around[4] = {{a.x0, a.y0, a.x1, clip.y0},
                                            {a.x0, clip.y1, a.x1, a.y1},
                                            {a.x0, clip.y0, clip.x0, clip.y1},
                                            {clip.x1, clip.y0, a.x1, clip.y1}};
                for (const PixelBox& b : around)
                    if (b.x1 > b.x0 && b.y1 > b.y0)
                        fillOpaque(b, Uint8(fillRgb_ >> 16), Uint8(fillRgb_ >> 8), Uint8(fillRgb_));
                under = SDL_MapRGB(s->format, Uint8(fillRgb_ >> 16), Uint8(fillRgb_ >> 8), Uint8(fillRgb_));
                pendingFill_ = false;
            }
            putFill();
            if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
            plat::drawTurned(q, static_cast<std::uint32_t*>(s->pixels), std::size_t(s->pitch) / 4, clip, bgr,
                             under ? &*under : nullptr);
            if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
            return;
        }
    }
    putFill();
    SDL_Texture* t = textureFor(*q.raster);
    if (!t) return;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // The quad's colour and alpha travel in the vertices, so the texture's own modulation is set
    // to neutral.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    const SDL_Color tint{toByte(q.red), toByte(q.green), toByte(q.blue), toByte(q.alpha)};
    const float w = float(q.raster->pixels.width), h = float(q.raster->pixels.height);
    const QuadMap& m = q.map;
    // Maps a raster corner to the target and pairs it with texture coordinates from 0 to 1. With a
    // = 0, b = 1, c = -1 and d = 0, a quarter turn, the corner (w, 0) lands at (tx, ty + w).
    auto corner = [&](float x, float y) {
        return SDL_Vertex{{m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty}, tint, {x / w, y / h}};
    };
    const SDL_Vertex v[4] = {corner(0, 0), corner(w, 0), corner(w, h), corner(0, h)};
    // The two triangles share the diagonal from corner 0 to corner 2.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    PixelBox box = q.clip;
    if (partial_)
        box = {std::max(box.x0, area_.x0), std::max(box.y0, area_.y0), std::min(box.x1, area_.x1),
               std::min(box.y1, area_.y1)};
    // Returns before the clip rectangle is changed, so there is nothing to set back.
    if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
    const SDL_Rect clip{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_RenderGeometry(renderer_, t, v, 4, order, 6);
    // The clip rectangle is renderer state and would cut later quads, so it returns to the area,
    // or to none in a full frame.
    if (partial_) {
        const SDL_Rect a{area_.x0, area_.y0, area_.x1 - area_.x0, area_.y1 - area_.y0};
        SDL_RenderSetClipRect(renderer_, &a);
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void SdlCompositor::end() {
    // A box that no quad was drawn into still needs its backdrop or its fill.
    putBackdrop();
    putFill();
    if (partial_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        // Queued commands must reach the surface before its boxes are shown.
        SDL_RenderFlush(renderer_);
        std::vector<SDL_Rect> rects;
        rects.reserve(areas_.size());
        for (const auto& a : areas_) rects.push_back({a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0});
        // Shows just the boxes opened in this frame. Without a window the pixels simply stay in
        // surface_.
        if (!rects.empty() && window_) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
        partial_ = false;
    } else {
        SDL_RenderPresent(renderer_);
    }
}

}  // namespace plat
