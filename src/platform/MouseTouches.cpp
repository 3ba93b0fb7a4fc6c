/*
 * Turns one window event at a time into the finger events it causes, possibly none. The state
 * passed in links the calls: it holds the last pointer position and which fingers are down, so
 * events must arrive in order and with the same state. Finger 1 exists only while finger 0 is
 * down, and its position is computed from the pointer, not stored.
 */
#include "platform/MouseTouches.h"

namespace plat {
namespace {

constexpr int kMouseFinger = 0;
constexpr int kMirrorFinger = 1;

}  // namespace

std::vector<TouchPointEvent> mouseToTouches(MouseTouchState& s, const InputEvent& e, int stageWidth, int stageHeight) {
    using Phase = TouchPointEvent::Phase;
    std::vector<TouchPointEvent> out;
    // Evaluated at each use, so it follows the current position: on a stage 800 wide, x 300
    // mirrors to 500.
    const auto mirrorX = [&] { return float(stageWidth) - s.x; };
    const auto mirrorY = [&] { return float(stageHeight) - s.y; };
    const auto beginMirror = [&] {
        // A repeated key press adds no second Begin, and the key alone, without the button, starts
        // nothing.
        if (s.second || !s.pressed) return;
        s.second = true;
        out.push_back({Phase::Begin, kMirrorFinger, mirrorX(), mirrorY()});
    };
    const auto endMirror = [&] {
        if (!s.second) return;
        s.second = false;
        out.push_back({Phase::End, kMirrorFinger, mirrorX(), mirrorY()});
    };
    const auto endAll = [&] {
        // Finger 1 ends first, while finger 0 is still down.
        endMirror();
        if (s.pressed) out.push_back({Phase::End, kMouseFinger, s.x, s.y});
        s.pressed = false;
    };

    switch (e.kind) {
        case InputKind::KeyDown:
            if (e.keyCode != kPinchKeyCode) break;
            s.modifier = true;
            beginMirror();
            break;
        case InputKind::KeyUp:
            if (e.keyCode != kPinchKeyCode) break;
            s.modifier = false;
            endMirror();
            break;
        case InputKind::PointerDown:
            if (s.pressed) break;
            s.x = e.x;
            s.y = e.y;
            s.pressed = true;
            out.push_back({Phase::Begin, kMouseFinger, s.x, s.y});
            // The key may have been held before the button went down, so both fingers start here.
            if (s.modifier) beginMirror();
            break;
        case InputKind::PointerMove:
            s.x = e.x;
            s.y = e.y;
            // The position is kept even with the button up, but a hovering mouse is no finger.
            if (!s.pressed) break;
            out.push_back({Phase::Move, kMouseFinger, s.x, s.y});
            if (s.second) out.push_back({Phase::Move, kMirrorFinger, mirrorX(), mirrorY()});
            break;
        case InputKind::PointerUp:
            // Stored before the fingers end, so their End events carry the release point.
            s.x = e.x;
            s.y = e.y;
            endAll();
            break;
        case InputKind::PointerLeave:
        case InputKind::Exiting:
            endAll();
            break;
        case InputKind::Deactivate:
            // The key release will not come to an unfocused window.
            endAll();
            s.modifier = false;
            break;
        default: break;
    }
    return out;
}

}  // namespace plat
