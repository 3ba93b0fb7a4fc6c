#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/InputEvent.h"
#include "platform/PixelView.h"
#include "platform/StageInputMapper.h"
#include "platform/desktop/SdlCompositor.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace plat {

struct WindowOptions {
    std::string title = "モフランド";
    int stageWidth = 640;
    int stageHeight = 1120;
    // Stage units shown under the stage (the bottom banner's place); input there reaches the stage's
    // coordinates beyond its height.
    int belowStage = 0;
    // 0: the view scaled to fit nine tenths of the display's usable height.
    int windowWidth = 0;
    int windowHeight = 0;
    bool resizable = true;
    // SDL's accelerated renderer; otherwise its software renderer straight into the window's
    // framebuffer (what a software GL would do anyway, without its cost).
    bool gpu = false;
};

// The GL_RENDERER string of the display's OpenGL, or "" when there is none. Loads the GL driver, so a
// caller that wants to stay light runs it in a child process (mofu --probe-gl).
std::string probeGlRenderer();
// Whether a GL_RENDERER string names a software rasteriser (llvmpipe, softpipe, swrast) or nothing.
bool isSoftwareGl(const std::string& glRenderer);

// The desktop window: shows the stage scaled to fit (letterboxed) and reports input in stage
// coordinates. Works under Xvfb and with SDL_VIDEODRIVER=dummy.
class SdlWindow : public WindowEvents {
public:
    explicit SdlWindow(WindowOptions options = {});
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool ok() const { return window_ != nullptr && renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    bool gpu() const { return options_.gpu; }
    // Moves to the accelerated renderer (or back): a new renderer, holding none of the old textures.
    bool useGpu(bool gpu);

    // Draws frames into the window, the stage at viewport().
    Compositor& compositor() { return *compositor_; }
    // Whether the window lost its picture (shown again, resized) since the last call.
    bool takeRedraw();
    // Counts the renderers made so far: a new one holds none of the textures of the last.
    int rendererCount() const { return rendererCount_; }
    std::vector<InputEvent> poll() override;

    // Maps one SDL event (exposed for tests that push synthetic events).
    void handle(const SDL_Event& e);
    void setTitle(const std::string& title);
    // The stage's height with the band under it: what the window shows, in stage units.
    int viewHeight() const { return options_.stageHeight + options_.belowStage; }
    // Window size in window coordinates (what mouse events use).
    void windowSize(int& width, int& height) const;
    const Viewport& viewport() const { return mapper_.viewport(); }
    // Where the stage lies in the renderer's own pixels (the window's, unless the display scales).
    Viewport drawViewport() const;
    // Keyboard text entry for input fields: on while a field has focus. The IME places its candidate
    // list by the field's box (stage coordinates).
    void startTextInput(float x, float y, float width, float height);
    void stopTextInput();
    // The last presented picture as it is on screen (window pixels, RGBA), for checks.
    std::vector<std::uint8_t> readPixels(int& width, int& height);

private:
    WindowOptions options_;
    std::string error_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCompositor> compositor_;
    bool redraw_ = true;
    int rendererCount_ = 0;
    StageInputMapper mapper_;
    std::array<int, 4> textInputRect_{};  // where the IME was last told the field is (window pixels)

    bool createRenderer();
};

// The display list's key code for an SDL key (0 for keys without one).
int keyCodeForSdl(std::int32_t sdlKey);

}  // namespace plat
