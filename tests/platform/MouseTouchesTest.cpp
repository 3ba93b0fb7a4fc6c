/*
 * Drives mouseToTouches() with lists of mouse, key and window events and compares the finger
 * events it returns with short text traces. The small builders set just the fields an event kind
 * needs, run() feeds a list through one MouseTouchState on a 640 by 1120 stage, and a table pairs
 * each list with its expected trace. The state carries held fingers and the held key from event to
 * event, so the order within a list matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MouseTouches.h"

namespace plat {
namespace {

InputEvent pointer(InputKind kind, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}
InputEvent key(bool down, int code = kPinchKeyCode) {
    InputEvent e;
    e.kind = down ? InputKind::KeyDown : InputKind::KeyUp;
    e.keyCode = code;
    return e;
}
InputEvent plain(InputKind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

// Each finger event as "b0 100,200" (begin, move, end; finger; stage point).
std::string run(const std::vector<InputEvent>& events) {
    // Fresh for each list, so a finger or key still held at the end of one case can't leak into
    // the next.
    MouseTouchState state;
    std::string out;
    for (const auto& e : events) {
        for (const auto& t : mouseToTouches(state, e, 640, 1120)) {
            const char phase = t.phase == TouchPointEvent::Phase::Begin ? 'b' : t.phase == TouchPointEvent::Phase::Move ? 'm' : 'e';
            if (!out.empty()) out += " | ";
            out += phase + std::to_string(t.id) + " " + std::to_string(int(t.x)) + "," + std::to_string(int(t.y));
        }
    }
    return out;
}

TEST(MouseTouches, TheMouseFeedsOneOrTwoFingers) {
    using K = InputKind;
    struct Case {
        const char* what;
        std::vector<InputEvent> events;
        std::string fingers;
    };
    // Finger 1 is the pointer mirrored through the stage centre, (640 - x, 1120 - y): a press at
    // 220,500 puts it at 420,620. Finger 0 goes down first and comes up last, and a repeated key
    // press adds no further begin.
    const Case cases[] = {
        {"a plain drag is finger 0",
         {pointer(K::PointerMove, 5, 5), pointer(K::PointerDown, 100, 200), pointer(K::PointerMove, 110, 220),
          pointer(K::PointerUp, 120, 230), pointer(K::PointerMove, 130, 240)},
         "b0 100,200 | m0 110,220 | e0 120,230"},
        {"Ctrl held before the press adds the mirrored finger",
         {key(true), pointer(K::PointerDown, 220, 500), pointer(K::PointerMove, 200, 500),
          pointer(K::PointerUp, 200, 500)},
         "b0 220,500 | b1 420,620 | m0 200,500 | m1 440,620 | e1 440,620 | e0 200,500"},
        {"Ctrl during a drag puts finger 1 down and lifting it takes it up",
         {pointer(K::PointerDown, 100, 100), key(true), key(true), pointer(K::PointerMove, 90, 100), key(false),
          pointer(K::PointerMove, 80, 100), pointer(K::PointerUp, 80, 100)},
         "b0 100,100 | b1 540,1020 | m0 90,100 | m1 550,1020 | e1 550,1020 | m0 80,100 | e0 80,100"},
        {"leaving the stage lifts both fingers",
         {key(true), pointer(K::PointerDown, 300, 300), plain(K::PointerLeave), pointer(K::PointerMove, 310, 300)},
         "b0 300,300 | b1 340,820 | e1 340,820 | e0 300,300"},
        {"focus loss lifts the fingers and forgets the key",
         {key(true), pointer(K::PointerDown, 300, 300), plain(K::Deactivate), plain(K::Activate),
          pointer(K::PointerDown, 10, 10), pointer(K::PointerUp, 10, 10)},
         "b0 300,300 | b1 340,820 | e1 340,820 | e0 300,300 | b0 10,10 | e0 10,10"},
        {"other keys do nothing",
         {key(true, 16), pointer(K::PointerDown, 1, 2), key(false, 16), pointer(K::PointerUp, 1, 2)},
         "b0 1,2 | e0 1,2"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.events), c.fingers) << c.what;
}

}  // namespace
}  // namespace plat
