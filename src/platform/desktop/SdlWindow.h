#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/InputEvent.h"
#include "platform/PixelView.h"
#include "platform/StageInputMapper.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace plat {

struct WindowOptions {
    std::string title = "モフランド";
    int stageWidth = 640;
    int stageHeight = 1120;
    // 0: the stage scaled to fit nine tenths of the display's usable height.
    int windowWidth = 0;
    int windowHeight = 0;
    bool resizable = true;
};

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

    void present(const PixelView& frame);
    std::vector<InputEvent> poll() override;

    // Maps one SDL event (exposed for tests that push synthetic events).
    void handle(const SDL_Event& e);
    void setTitle(const std::string& title);
    // Window size in window coordinates (what mouse events use).
    void windowSize(int& width, int& height) const;
    const Viewport& viewport() const { return mapper_.viewport(); }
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
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0;
    int textureH_ = 0;
    StageInputMapper mapper_;
    std::array<int, 4> textInputRect_{};  // where the IME was last told the field is (window pixels)
};

// The display list's key code for an SDL key (0 for keys without one).
int keyCodeForSdl(std::int32_t sdlKey);

}  // namespace plat
