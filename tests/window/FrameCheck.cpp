/*
 * Compares two software drawings of the same stage on every frame the hook reports. The
 * constructor builds both targets and hooks drawFrame, which updates the two retained renderers
 * from the stage, composes one from its changes and the other in full, and finds the smallest box
 * around the pixels that differ. A box that is not empty goes to report, which saves both pictures
 * and records a failure that lets the test run on. The hook holds a raw pointer to the checker, so
 * it has to be removed before the targets are destroyed.
 */
#include "window/FrameCheck.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/StageInputMapper.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/render/SurfacePng.h"
#include "support/GameHarness.h"

namespace mofu::test {

namespace {

// The stage's pixels of a target as a surface to save (X8R8G8B8 words).
rt::Surface picture(const SDL_Surface& s) {
    rt::Surface out(s.w, s.h);
    for (int y = 0; y < s.h; ++y) {
        // Rows are found by pitch, in bytes, since a surface's rows may be padded beyond four
        // bytes a pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s.pixels) +
                                                                 std::size_t(y) * std::size_t(s.pitch));
        for (int x = 0; x < s.w; ++x)
            out.row(y)[x] = rt::Surface::pack({std::uint8_t(row[x] >> 16), std::uint8_t(row[x] >> 8), std::uint8_t(row[x]), 255});
    }
    return out;
}

// Turns a screen name into a file name: "title share popup" becomes "title-share-popup".
std::string fileName(std::string text) {
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
    return text;
}

}  // namespace

// Each step needs the one before it, so a compositor exists only if the surface and the renderer
// do too.
FrameCheck::Target::Target(int width, int height) {
    // The window's surface under X11: 32-bit, red in the third byte, no alpha.
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer) compositor = std::make_unique<plat::SdlCompositor>(renderer, nullptr, surface);
}

// Released in the reverse order of creation: the software renderer draws into the surface, so the
// surface is freed last.
FrameCheck::Target::~Target() {
    compositor.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

FrameCheck::FrameCheck(GameHarness& game) : game_(game) {
    // With a scale of 1080 / 1220, about 0.885, the targets are 567 x 1080 pixels.
    width_ = int(std::lround(kStageWidth * kScale));
    height_ = int(std::lround(kViewHeight * kScale));
    const rt::Stage& stage = game_.runtime().stage();
    const int stageW = int(stage.stageWidth()), stageH = int(stage.stageHeight());
    const plat::Viewport v = plat::letterbox(width_, height_, stageW, kViewHeight);
    stageToTarget_ = {float(v.width) / float(stageW), 0, 0, float(v.height) / float(kViewHeight), float(v.x), float(v.y)};
    // The view's height beyond the stage, in stage units: a stage 1136 high would leave 84.
    belowStage_ = kViewHeight - stageH;
    partial_ = std::make_unique<Target>(width_, height_);
    whole_ = std::make_unique<Target>(width_, height_);
    // Testing the compositors covers surfaces and renderers as well. Returning here leaves no
    // hook, so frames() stays 0.
    if (!partial_->compositor || !whole_->compositor) {
        ADD_FAILURE() << "no software renderer: " << SDL_GetError();
        return;
    }
    // Before each frame's own work: what the last frame left on the stage.
    rt::onEnterFrame(token_, [this] { drawFrame(); });
}

FrameCheck::~FrameCheck() {
    rt::offEnterFrame(token_.get());
    // Each renderer's rasters go before the compositor that holds their textures.
    partial_.reset();
    whole_.reset();
}

void FrameCheck::drawFrame() {
    const rt::Stage& stage = game_.runtime().stage();
    const bool changed = partial_->retained.update(stage, stageToTarget_, belowStage_);
    whole_->retained.update(stage, stageToTarget_, belowStage_);
    ++frames_;
    // The window's loop: an unchanged frame is not drawn; the first is drawn whole.
    if (frames_ == 1) partial_->retained.compose(*partial_->compositor);
    else if (changed) partial_->retained.composeChanges(*partial_->compositor);
    // An unchanged frame after the first is not drawn, so its answer would belong to an earlier
    // drawing.
    if (changed && partial_->retained.drewOverBackdrop()) ++overBackdrop_;
    // Composed even when nothing changed, so a frame skipped on the other target is still held
    // against a full drawing.
    whole_->retained.compose(*whole_->compositor);

    const SDL_Surface& a = *partial_->surface;
    const SDL_Surface& b = *whole_->surface;
    // Starts inside out, so that the first differing pixel sets all four sides: one at (5, 9)
    // gives 5, 9, 6, 10, the ends being exclusive. With no difference x1 stays 0.
    plat::PixelBox box{a.w, a.h, 0, 0};
    for (int y = 0; y < a.h; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(a.pixels) + std::size_t(y) * std::size_t(a.pitch));
        const auto* rb = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(b.pixels) + std::size_t(y) * std::size_t(b.pitch));
        // Skips equal rows quickly and leaves out the padding. The unused top byte of each pixel
        // counts here, though the saved pictures set it to 255.
        if (std::memcmp(ra, rb, std::size_t(a.w) * 4) == 0) continue;
        for (int x = 0; x < a.w; ++x)
            if (ra[x] != rb[x]) box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
    }
    if (box.x1 <= box.x0) return;
    report(box);
    // A whole redraw, as the window does when it is shown again: the next frames are checked afresh.
    partial_->retained.compose(*partial_->compositor);
}

void FrameCheck::report(const plat::PixelBox& box) {
    ++differed_;
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "frame-check";
    std::filesystem::create_directories(folder);
    // The frame number keeps several failures on one screen apart.
    const std::string stem = fileName(screen_) + "-frame" + std::to_string(frames_);
    const std::string drawnPath = (folder / (stem + "-changes.png")).string();
    const std::string wholePath = (folder / (stem + "-whole.png")).string();
    rt::writePng(picture(*partial_->surface), drawnPath);
    rt::writePng(picture(*whole_->surface), wholePath);
    ADD_FAILURE() << "\"" << screen_ << "\", frame " << frames_ << ": drawn from its changes, the frame differs from "
                  << "a whole redraw in x " << box.x0 << ".." << box.x1 << ", y " << box.y0 << ".." << box.y1
                  << " (of " << width_ << " x " << height_ << ")\n  drawn from its changes: " << drawnPath
                  << "\n  drawn whole: " << wholePath;
}

}  // namespace mofu::test
