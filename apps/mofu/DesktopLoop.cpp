#include "DesktopLoop.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ads/AdMediationStub.h"
#include "kilnkit/core/Log.h"
#include "platform/FramePacer.h"
#include "platform/MouseTouches.h"
#include "platform/desktop/DesktopWindowEvents.h"
#include "platform/desktop/GlProbe.h"
#include "platform/desktop/SdlWindow.h"
#include "runtime/KeyboardInput.h"
#include "runtime/PointerInput.h"
#include "runtime/Runtime.h"
#include "runtime/TextField.h"
#include "runtime/TouchInput.h"
#include "runtime/render/DisplayRenderer.h"
#include "runtime/render/RetainedRenderer.h"
#include "runtime/render/SurfacePng.h"

namespace mofu {

namespace {

// Milliseconds since this process was started (Linux: its start time in clock ticks since boot).
long msSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && rest >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(rest >> startTicks)) return -1;
    std::ifstream uptime("/proc/uptime");
    double up = 0;
    if (!(uptime >> up)) return -1;
    return long(up * 1000 - double(startTicks) * 1000.0 / double(sysconf(_SC_CLK_TCK)));
}

void writeScreenshot(const rt::Stage& stage, const std::string& path) {
    rt::RetainedRenderer renderer;
    renderer.update(stage, rt::Affine{}, AdMediationStub::BOTTOM_BAND);
    rt::Surface frame(int(stage.stageWidth()), int(stage.stageHeight()) + AdMediationStub::BOTTOM_BAND);
    rt::SurfaceCompositor out(frame);
    renderer.compose(out);
    if (!rt::writePng(frame, path)) Log::logError("Main", "DesktopLoop.run() @ 画面を保存できません: " + path);
}

void logFirstFrame() {
    Log::logInfo("Main", "DesktopLoop.run() @ 最初の画面: 起動から " + std::to_string(msSinceProcessStart()) + " ms");
}

// The first frame of the stage itself, drawn after the frame that built the first scene
// (bench/boot-to-title.sh reads it).
void logFirstStageFrame() {
    Log::logInfo("Main", "DesktopLoop.run() @ 最初のシーンの画面: 起動から " + std::to_string(msSinceProcessStart()) + " ms");
}

}  // namespace

// The window shows the stage with the bottom banner's band under it, like a phone taller than the
// stage, so that the simulated banner leaves the game's footer free.
plat::WindowOptions DesktopLoop::windowOptions() {
    plat::WindowOptions o;
    o.belowStage = AdMediationStub::BOTTOM_BAND;
    return o;
}

DesktopLoop::DesktopLoop() : window_(windowOptions()) {
    if (!window_.ok()) return;
    int w = 0, h = 0;
    window_.windowSize(w, h);
    window_.compositor().begin(plat::PixelBox{0, 0, w, h}, 0x000000);
    window_.compositor().end();
    logFirstFrame();
}

int DesktopLoop::run(rt::Runtime& runtime, plat::DesktopWindowEvents* windowEvents, const Options& options) {
    plat::SdlWindow& window = window_;
    if (!window.ok()) {
        Log::logError("Main", "DesktopLoop.run() @ ウィンドウを開けません: " + window.error());
        return 1;
    }
    rt::RetainedRenderer renderer;
    int renderersSeen = window.rendererCount();
    // The window starts on the software renderer; a real GPU, once a child process has found one,
    // takes over. A software GL would only cost time and memory.
    // The probe starts after the first frame, so that it does not compete with it.
    std::optional<plat::GlProbe> glProbe;
    bool glKnown = false;
    bool firstShown = false;  // the first frame of the stage itself
    auto pacer = plat::FramePacer::realTime(24);
    plat::MouseTouchState touches;
    const int stageW = int(runtime.stage().stageWidth());
    const int stageH = int(runtime.stage().stageHeight());
    const int viewH = window.viewHeight();

    bool closed = false;
    for (int n = 0; options.frames < 0 || n < options.frames; ++n) {
        for (const auto& e : window.poll()) {
            const rt::Point p{e.x, e.y};
            for (const auto& t : plat::mouseToTouches(touches, e, stageW, stageH)) {
                const rt::Point tp{t.x, t.y};
                if (t.phase == plat::TouchPointEvent::Phase::Begin) runtime.touch().begin(t.id, tp);
                else if (t.phase == plat::TouchPointEvent::Phase::Move) runtime.touch().move(t.id, tp);
                else runtime.touch().end(t.id, tp);
            }
            switch (e.kind) {
                case plat::InputKind::PointerDown: runtime.pointer().down(p); break;
                case plat::InputKind::PointerUp: runtime.pointer().up(p); break;
                case plat::InputKind::PointerMove: runtime.pointer().move(p); break;
                case plat::InputKind::PointerLeave: runtime.pointer().leave(); break;
                case plat::InputKind::Deactivate:
                    if (windowEvents) windowEvents->deliver(plat::WindowEvent::Deactivate);
                    break;
                case plat::InputKind::Activate:
                    if (windowEvents) windowEvents->deliver(plat::WindowEvent::Activate);
                    break;
                case plat::InputKind::Exiting:
                    if (windowEvents) windowEvents->deliver(plat::WindowEvent::Exiting);
                    closed = true;
                    break;
                case plat::InputKind::KeyDown:
                case plat::InputKind::TextInput:
                case plat::InputKind::TextEditing:
                    rt::deliverKeyboard(runtime, e, options.clipboard.get());
                    break;
                default: break;
            }
            runtime.flushScripts();
        }
        // The keyboard's text (and the IME) is on while an input field has focus.
        if (auto field = runtime.stage().focus()) {
            const rt::Rectangle box = field->getBounds(nullptr);
            window.startTextInput(float(box.x), float(box.y), float(box.width), float(box.height));
        } else {
            window.stopTextInput();
        }
        if (closed || (windowEvents && windowEvents->exitCode())) break;
        // The first frame runs at once rather than a period after the runtime was made: it builds the
        // first scene, which is then the first stage frame shown (the window is black until then).
        if (n == 0) runtime.step(1);
        else runtime.pump();
        if (firstShown && !glKnown) {
            if (!glProbe) glProbe.emplace("/proc/self/exe");
            if (auto gl = glProbe->poll()) {
                glKnown = true;
                const bool gpu = !plat::isSoftwareGl(*gl);
                Log::logInfo("Main", "DesktopLoop.run() @ OpenGL: " + (gl->empty() ? std::string("なし") : *gl) +
                                         (gpu ? " (GPU で描画)" : " (ソフトウェアで描画)"));
                if (gpu && !window.useGpu(true)) {
                    Log::logError("Main", "DesktopLoop.run() @ 描画を続けられません: " + window.error());
                    break;
                }
            }
        }
        const plat::Viewport v = window.drawViewport();
        const rt::Affine stageToWindow{float(v.width) / float(stageW), 0, 0, float(v.height) / float(viewH),
                                       float(v.x), float(v.y)};
        // A new renderer holds none of the rasters (their only copies went with the old one): bake again.
        if (window.rendererCount() != renderersSeen) {
            renderersSeen = window.rendererCount();
            renderer.dropRasters();
        }
        const bool redraw = window.takeRedraw();
        // An unchanged frame is neither drawn nor shown again.
        const bool changed = renderer.update(runtime.stage(), stageToWindow, viewH - stageH);
        const bool wasShown = firstShown;
        if (redraw) {
            renderer.compose(window.compositor());
            firstShown = true;
        } else if (changed) {
            renderer.composeChanges(window.compositor());
            firstShown = true;
        }
        if (firstShown && !wasShown) logFirstStageFrame();
        pacer.wait();
    }
    if (!options.screenshotPath.empty()) writeScreenshot(runtime.stage(), options.screenshotPath);
    if (windowEvents && windowEvents->exitCode()) return *windowEvents->exitCode();
    return 0;
}

}  // namespace mofu
