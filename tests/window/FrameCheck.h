#pragma once

#include <memory>
#include <string>

#include "platform/desktop/SdlCompositor.h"
#include "runtime/render/Geometry.h"
#include "runtime/render/RetainedRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace mofu::test {

class GameHarness;

// Draws every frame of a game twice, as the window under an 800 x 1200 display draws it: only where it
// changed, into a software surface that keeps the last frame (the window's own compositor path), and
// whole, into a second one. The two must be equal byte for byte; a difference fails the test with the
// screen's name, the frame and the box that differs, saves both pictures as PNGs (the failure gives
// their paths) and draws the first target whole again, so that the next screen is checked afresh.
class FrameCheck {
public:
    explicit FrameCheck(GameHarness& game);
    ~FrameCheck();
    FrameCheck(const FrameCheck&) = delete;
    FrameCheck& operator=(const FrameCheck&) = delete;

    // Names the screen the frames from now on show.
    void at(std::string screen) { screen_ = std::move(screen); }
    // Frames drawn so far, and those that differed.
    int frames() const { return frames_; }
    int differed() const { return differed_; }
    // Frames whose pulsing overlay was blended over the backdrop kept under it.
    int overBackdrop() const { return overBackdrop_; }

    // The window's size on that display: nine tenths of its height for the stage and the banner's band.
    static constexpr int kStageWidth = 640, kViewHeight = 1220;
    static constexpr double kScale = 0.9 * 1200 / kViewHeight;

private:
    struct Target {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
        std::unique_ptr<plat::SdlCompositor> compositor;
        rt::RetainedRenderer retained;
        Target(int width, int height);
        ~Target();
    };
    void drawFrame();
    void report(const plat::PixelBox& box);

    GameHarness& game_;
    std::shared_ptr<int> token_ = std::make_shared<int>(0);  // owns the frame hook
    std::string screen_ = "start";
    int width_, height_;
    rt::Affine stageToTarget_;
    double belowStage_ = 0;
    std::unique_ptr<Target> partial_, whole_;
    int frames_ = 0, differed_ = 0, overBackdrop_ = 0;
};

}  // namespace mofu::test
