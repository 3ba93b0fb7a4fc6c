#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum class InputKind : std::uint8_t {
    PointerDown,   // primary button pressed on the stage
    PointerUp,     // released on the stage
    PointerMove,   // moved over the stage
    PointerLeave,  // left the stage (into the letterbox bars or out of the window)
    KeyDown,
    KeyUp,
    TextInput,     // typed text, UTF-8
    TextEditing,   // the IME's composition so far (text, cursor); empty text ends it
    Deactivate,    // focus lost or minimised
    Activate,      // focus back and shown again
    Exiting,       // the window was closed
};

// A window event in the game's terms: pointer positions are stage coordinates.
struct InputEvent {
    InputKind kind = InputKind::PointerMove;
    float x = 0;
    float y = 0;
    // The display list's key codes: letters 65..90, digits 48..57, Enter 13, Backspace 8, Tab 9,
    // Escape 27, Space 32, arrows 37..40, Delete 46, F1.. 112..; 0 for keys without one.
    int keyCode = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool repeat = false;
    std::string text;
    int cursor = 0;  // TextEditing: the IME's cursor in the composition, in characters
};

// What the game loop reads once per frame.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // Everything that happened since the last call, in order.
    virtual std::vector<InputEvent> poll() = 0;
};

}  // namespace plat
