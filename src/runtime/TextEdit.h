#pragma once

#include <string>

namespace rt {

// One editing step for the input field that has the stage's focus, as the window (or a test) reports
// it. Keys that move or delete belong to the IME while it composes, so they do nothing then.
struct TextEdit {
    enum class Kind { Insert, Compose, Backspace, Delete, Left, Right, Home, End };
    Kind kind = Kind::Insert;
    // Insert: the committed text. Compose: the IME's composition ("" ends it).
    std::string text;
    // Compose: the IME's cursor inside the composition, in characters.
    int cursor = 0;
};

}  // namespace rt
