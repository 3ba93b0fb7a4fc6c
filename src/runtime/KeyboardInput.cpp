/*
 * Turns window events into edits of the focused text field. deliverKeyboard checks the focus,
 * handles Ctrl+V itself and passes the rest to textEditFor. Characters arrive as TextInput events,
 * so a KeyDown for a letter makes no edit.
 */
#include "runtime/KeyboardInput.h"

#include "platform/Clipboard.h"
#include "runtime/Runtime.h"

namespace rt {
namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kDelete = 46;
constexpr int kV = 86;

}  // namespace

std::optional<TextEdit> textEditFor(const plat::InputEvent& e) {
    using K = TextEdit::Kind;
    switch (e.kind) {
        case plat::InputKind::TextInput: return TextEdit{K::Insert, e.text, 0};
        case plat::InputKind::TextEditing: return TextEdit{K::Compose, e.text, e.cursor};
        case plat::InputKind::KeyDown: break;
        default: return std::nullopt;
    }
    // Checked for key presses only, so text typed with a modifier held still arrives through
    // TextInput.
    if (e.ctrl || e.alt) return std::nullopt;
    switch (e.keyCode) {
        case kBackspace: return TextEdit{K::Backspace, {}, 0};
        case kDelete: return TextEdit{K::Delete, {}, 0};
        case kLeft: return TextEdit{K::Left, {}, 0};
        case kRight: return TextEdit{K::Right, {}, 0};
        case kHome: return TextEdit{K::Home, {}, 0};
        case kEnd: return TextEdit{K::End, {}, 0};
        case kEnter: return TextEdit{K::Insert, "\n", 0};
        default: return std::nullopt;
    }
}

bool deliverKeyboard(Runtime& runtime, const plat::InputEvent& e, plat::Clipboard* clipboard) {
    if (!runtime.stage().focus()) return false;
    // Must come before textEditFor, which refuses Ctrl. Alt is excluded because AltGr can report
    // as Ctrl+Alt.
    if (e.kind == plat::InputKind::KeyDown && e.ctrl && !e.alt && e.keyCode == kV) {
        if (clipboard)
            if (auto text = clipboard->getText()) runtime.typeText(*text);
        // The key counts as used even when there is no text to paste.
        return true;
    }
    auto edit = textEditFor(e);
    if (!edit) return false;
    runtime.textInput(*edit);
    return true;
}

}  // namespace rt
