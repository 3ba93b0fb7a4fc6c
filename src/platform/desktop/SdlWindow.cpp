/*
 * Owns one SDL window with its renderer and compositor, and turns SDL events into stage input.
 * poll() drains SDL's queue through handle(), which feeds the mapper, then returns what the mapper
 * gathered. The mapper's viewport is in window coordinates and serves the mouse and the text box,
 * while drawViewport() works in renderer pixels. The renderer can be replaced during the window's
 * life; createRenderer() then rebuilds the compositor with it and asks for a redraw.
 */
#include "platform/desktop/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace plat {

// Letters give the upper-case code whatever the shift state, because SDL's key symbols are
// unshifted: SDLK_c gives 65 + 2 = 67.
int keyCodeForSdl(std::int32_t k) {
    if (k >= SDLK_a && k <= SDLK_z) return 65 + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return 48 + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
    // SDL numbers keypad 0 after keypad 9, so the range starts at 1 and 0 has its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + (k - SDLK_KP_1);
    switch (k) {
    case SDLK_KP_0: return 96;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    case SDLK_LALT:
    case SDLK_RALT: return 18;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_COMMA: return 188;
    case SDLK_SLASH: return 191;
    default: return 0;
    }
}

// Every failure sets error_ and returns early, which leaves ok() false and lets the destructor
// release just what was made. mapper_ may read options_ here because options_ is declared before
// it.
SdlWindow::SdlWindow(WindowOptions options)
    : options_(std::move(options)), mapper_(options_.stageWidth, options_.stageHeight + options_.belowStage) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("video init failed: ") + SDL_GetError();
        return;
    }
    // Set only after success, so the destructor's SDL_QuitSubSystem matches an init that counted.
    videoStarted_ = true;
    // Long compositions arrive whole (SDL_TEXTEDITING_EXT) instead of cut at 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // Text input is switched on while an input field has focus.
    SDL_StopTextInput();
    int w = options_.windowWidth, h = options_.windowHeight;
    // One missing dimension discards both. With a view of 640 x 1120 and 1000 usable pixels of
    // height, the scale is 0.9 * 1000 / 1120 = 0.804 and the window becomes 514 x 900. The scale
    // is capped at 1 and stays there if the display cannot be queried.
    if (w <= 0 || h <= 0) {
        const int viewHeight = options_.stageHeight + options_.belowStage;
        SDL_Rect usable{0, 0, options_.stageWidth, viewHeight};
        double scale = 1.0;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0)
            scale = std::min(1.0, 0.9 * usable.h / viewHeight);
        w = std::max(1, int(std::lround(options_.stageWidth * scale)));
        h = std::max(1, int(std::lround(viewHeight * scale)));
    }
    Uint32 flags = SDL_WINDOW_SHOWN | (options_.resizable ? SDL_WINDOW_RESIZABLE : 0);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error_ = std::string("window failed: ") + SDL_GetError();
        return;
    }
    if (!createRenderer()) return;
    // The window system may grant another size than the one asked for, so the mapper gets the real
    // one.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    mapper_.setWindowSize(ww, wh);
}

// The compositor is cleared before its renderer is destroyed, because SDL frees a renderer's
// textures along with it. A failed accelerated renderer falls back to the software one.
bool SdlWindow::createRenderer() {
    if (compositor_) compositor_->clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (options_.gpu) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
        // Recording the fallback keeps gpu() truthful and makes the compositor below receive the
        // window. The hint comes first because the software renderer takes the window's surface on
        // creation.
        options_.gpu = false;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error_ = std::string("renderer failed: ") + SDL_GetError();
        // The old compositor refers to a destroyed renderer. From here compositor() has nothing to
        // return, so callers check ok() first.
        compositor_.reset();
        return false;
    }
    // The software renderer draws into the window's surface, which keeps the last frame.
    compositor_ = std::make_unique<SdlCompositor>(renderer_, options_.gpu ? nullptr : window_);
    ++rendererCount_;
    redraw_ = true;
    return true;
}

// True means there is a working renderer, not that it is the kind asked for: after a fallback
// gpu() still answers false.
bool SdlWindow::useGpu(bool gpu) {
    if (!window_ || gpu == options_.gpu) return ok();
    options_.gpu = gpu;
    return createRenderer();
}

// The flag starts out true, so the first call asks for a full draw.
bool SdlWindow::takeRedraw() {
    const bool r = redraw_;
    redraw_ = false;
    return r;
}

// A GL string can only be read with a current context, hence the hidden 1 x 1 window. Any step
// that fails leaves the name empty, and each object made is released on the way out.
std::string probeGlRenderer() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return "";
    std::string name;
    if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL)) {
        if (SDL_GLContext c = SDL_GL_CreateContext(w)) {
            using GetString = const unsigned char* (*)(unsigned);
            constexpr unsigned kGlRenderer = 0x1F01;
            // The string belongs to GL, so it is copied before the context is deleted.
            if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
                if (const unsigned char* s = get(kGlRenderer)) name = reinterpret_cast<const char*>(s);
            SDL_GL_DeleteContext(c);
        }
        SDL_DestroyWindow(w);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return name;
}

bool isSoftwareGl(const std::string& glRenderer) {
    std::string lower = glRenderer;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"})
        if (lower.find(soft) != std::string::npos) return true;
    // An empty name, as a failed probe gives, counts as software.
    return lower.empty();
}

// Releases in reverse order of creation: the compositor uses the renderer, and the renderer draws
// into the window.
SdlWindow::~SdlWindow() {
    compositor_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        mapper_.mouseMoved(float(e.motion.x), float(e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
            mapper_.mouseButton(e.type == SDL_MOUSEBUTTONDOWN, float(e.button.x), float(e.button.y));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Uint16 mod = e.key.keysym.mod;
        // The modifiers come from the event rather than the live keyboard, so a queued key keeps
        // the state it was pressed with. Keys without a code reach the mapper as 0.
        mapper_.key(e.type == SDL_KEYDOWN, keyCodeForSdl(e.key.keysym.sym), (mod & KMOD_SHIFT) != 0,
                    (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, e.key.repeat != 0);
        break;
    }
    case SDL_TEXTINPUT:
        mapper_.text(e.text.text);
        break;
    case SDL_TEXTEDITING:
        mapper_.composition(e.edit.text, e.edit.start);
        break;
    case SDL_TEXTEDITING_EXT:
        // The text is only read here; poll() frees it, so a caller passing its own event keeps
        // ownership.
        mapper_.composition(e.editExt.text ? e.editExt.text : "", e.editExt.start);
        break;
    case SDL_QUIT:
        mapper_.closeRequested();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
            int w = 0, h = 0;
            // The live size is preferred because a queued event may already be outdated; the
            // event's own numbers serve when there is no window.
            if (window_) {
                SDL_GetWindowSize(window_, &w, &h);
            } else {
                w = e.window.data1;
                h = e.window.data2;
            }
            mapper_.setWindowSize(w, h);
            redraw_ = true;
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED: redraw_ = true; break;
        case SDL_WINDOWEVENT_LEAVE: mapper_.mouseLeftWindow(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: mapper_.focus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: mapper_.focus(true); break;
        case SDL_WINDOWEVENT_MINIMIZED: mapper_.minimised(true); break;
        case SDL_WINDOWEVENT_RESTORED: mapper_.minimised(false); break;
        case SDL_WINDOWEVENT_CLOSE: mapper_.closeRequested(); break;
        default: break;
        }
        break;
    default:
        break;
    }
}

std::vector<InputEvent> SdlWindow::poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        handle(e);
        // SDL hands ownership of the extended text to the receiver, so it is freed once handle()
        // has read it.
        if (e.type == SDL_TEXTEDITING_EXT) SDL_free(e.editExt.text);
    }
    return mapper_.take();
}

Viewport SdlWindow::drawViewport() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return letterbox(w, h, options_.stageWidth, options_.stageHeight + options_.belowStage);
}

void SdlWindow::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::windowSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
}

// Scales the field from stage units to window coordinates. With the viewport at half size, x = 100
// and width = 200 give v.x + 50 and 100. Width and height are kept at 1 or more.
void SdlWindow::startTextInput(float x, float y, float width, float height) {
    const Viewport& v = mapper_.viewport();
    const float sx = float(v.width) / float(options_.stageWidth);
    const float sy = float(v.height) / float(options_.stageHeight + options_.belowStage);
    const std::array<int, 4> r{v.x + int(x * sx), v.y + int(y * sy), std::max(1, int(width * sx)),
                               std::max(1, int(height * sy))};
    // Repeated calls with an unchanged box cost nothing, but after text input was off the box is
    // sent again even if it is the same.
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
    else if (r == textInputRect_) return;
    textInputRect_ = r;
    SDL_Rect rect{r[0], r[1], r[2], r[3]};
    SDL_SetTextInputRect(&rect);
}

void SdlWindow::stopTextInput() {
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
}

// Rows are packed at width * 4 bytes without padding. On failure both sizes return to 0, so they
// match the empty result.
std::vector<std::uint8_t> SdlWindow::readPixels(int& width, int& height) {
    width = height = 0;
    if (!ok()) return {};
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    std::vector<std::uint8_t> out(std::size_t(width) * std::size_t(height) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), width * 4) != 0) {
        width = height = 0;
        return {};
    }
    return out;
}

}  // namespace plat
