#include "DesktopLoop.h"

#include "kilnkit/core/Log.h"
#include "platform/FramePacer.h"
#include "platform/MouseTouches.h"
#include "platform/desktop/DesktopWindowEvents.h"
#include "platform/desktop/SdlWindow.h"
#include "runtime/KeyboardInput.h"
#include "runtime/PointerInput.h"
#include "runtime/Runtime.h"
#include "runtime/TextField.h"
#include "runtime/TouchInput.h"
#include "runtime/render/DisplayRenderer.h"
#include "runtime/render/SurfacePng.h"

namespace mofu {

int DesktopLoop::run(rt::Runtime& runtime, plat::DesktopWindowEvents* windowEvents, const Options& options) {
    plat::SdlWindow window;
    if (!window.ok()) {
        Log::logError("Main", "DesktopLoop.run() @ ウィンドウを開けません: " + window.error());
        return 1;
    }
    rt::DisplayRenderer renderer;
    rt::Surface frame(int(runtime.stage().stageWidth()), int(runtime.stage().stageHeight()));
    auto pacer = plat::FramePacer::realTime(24);
    plat::MouseTouchState touches;
    const int stageW = int(runtime.stage().stageWidth());
    const int stageH = int(runtime.stage().stageHeight());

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
        runtime.pump();
        renderer.renderStage(runtime.stage(), frame);
        window.present(frame.view());
        pacer.wait();
    }
    if (!options.screenshotPath.empty() && !rt::writePng(frame, options.screenshotPath))
        Log::logError("Main", "DesktopLoop.run() @ 画面を保存できません: " + options.screenshotPath);
    if (windowEvents && windowEvents->exitCode()) return *windowEvents->exitCode();
    return 0;
}

}  // namespace mofu
