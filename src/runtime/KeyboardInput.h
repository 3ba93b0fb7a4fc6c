#pragma once

#include <optional>

#include "platform/InputEvent.h"
#include "runtime/TextEdit.h"

namespace plat {
class Clipboard;
}

namespace rt {

class Runtime;

// The edit a window's keyboard event makes in the focused input field: typed and composed text,
// Backspace, Delete, the arrows, Home, End and Enter (a line break). None for other events.
std::optional<TextEdit> textEditFor(const plat::InputEvent& event);

// Delivers a keyboard event to the focused input field, if there is one: its edit, or for Ctrl+V the
// clipboard's text typed in. True when the event was for the field.
bool deliverKeyboard(Runtime& runtime, const plat::InputEvent& event, plat::Clipboard* clipboard);

}  // namespace rt
