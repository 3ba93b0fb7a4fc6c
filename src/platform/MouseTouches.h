#pragma once

#include <vector>

#include "platform/InputEvent.h"

namespace plat {

// A finger in stage coordinates, as the runtime's touch input takes it.
struct TouchPointEvent {
    enum class Phase { Begin, Move, End };
    Phase phase = Phase::Begin;
    int id = 0;
    float x = 0;
    float y = 0;
    bool operator==(const TouchPointEvent&) const = default;
};

// What the mouse-to-finger mapping remembers between events.
struct MouseTouchState {
    bool pressed = false;   // finger 0 is down
    bool modifier = false;  // the pinch key is held
    bool second = false;    // finger 1 is down
    float x = 0;
    float y = 0;
};

// The desktop's stand-in for fingers: while the primary button is down the mouse is finger 0; holding
// Ctrl adds finger 1 at the mouse point mirrored about the stage centre, so dragging away from the centre
// spreads the two fingers and dragging towards it pinches them. Lifting Ctrl lifts finger 1 only. Leaving
// the stage, losing focus or closing the window lifts every finger.
std::vector<TouchPointEvent> mouseToTouches(MouseTouchState& state, const InputEvent& event, int stageWidth,
                                            int stageHeight);

// The key code of the pinch key (Ctrl).
inline constexpr int kPinchKeyCode = 17;

}  // namespace plat
