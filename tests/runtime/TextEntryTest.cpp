/*
 * Tests typing into a TextField, from single edits up to window events. Most tests focus a field,
 * send TextEdit values through the runtime and then read back the text, the caret and the
 * composition, which is held apart from the text until it is committed. Positions are checked
 * against a fixed glyph width, so caret and tap coordinates can be worked out by hand. The last
 * test goes one level higher and lets deliverKeyboard turn key and text events into those edits.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/InputEvent.h"
#include "platform/headless/MemoryClipboard.h"
#include "runtime/KeyboardInput.h"
#include "runtime/rt.h"
#include "support/Harness.h"

namespace rt {
namespace {

using mofu::test::Harness;
using K = TextEdit::Kind;

// An input field of 24 px text (12 px per half-width character) on the stage, focused.
std::shared_ptr<TextField> focusedField(Harness& h, double w = 300, double hgt = 40) {
    auto t = std::make_shared<TextField>();
    t->setType(TextFieldType::Input);
    t->setSize(w, hgt);
    t->setDefaultTextFormat(TextFormat("_ゴシック", 24, 0x000000));
    h.stage().addChild(t);
    // Comes after addChild because a field takes typing only while it is on the stage.
    t->requestSoftKeyboard();
    return t;
}

// The cursor matters for Compose, where it is the caret's place inside the composition; the other
// edits here leave it at 0.
TextEdit edit(K kind, std::string text = {}, int cursor = 0) { return {kind, std::move(text), cursor}; }

TEST(TextEntry, EditsWorkAtTheCaret) {
    struct Case {
        const char* name;
        bool multiline;
        std::vector<TextEdit> edits;
        const char* text;
        int caret;
    };
    // Carets count characters, not bytes: "あいう" ends at 3. A multiline field stores a line break
    // as one "\r", even when "\r\n" is typed, so a single Backspace joins the lines. The literal
    // before "c" is split because "\x7Fc" would be read as one hex escape.
    const Case cases[] = {
        {"typing appends", false, {edit(K::Insert, "abc")}, "abc", 3},
        {"insert in the middle", false, {edit(K::Insert, "ad"), edit(K::Left), edit(K::Insert, "bc")}, "abcd", 3},
        {"backspace before the caret", false, {edit(K::Insert, "abc"), edit(K::Left), edit(K::Backspace)}, "ac", 1},
        {"delete after the caret", false, {edit(K::Insert, "abc"), edit(K::Home), edit(K::Delete)}, "bc", 0},
        {"nothing to remove at the ends", false,
         {edit(K::Insert, "ab"), edit(K::Delete), edit(K::Home), edit(K::Backspace)}, "ab", 0},
        {"the caret stays inside the text", false,
         {edit(K::Insert, "ab"), edit(K::Right), edit(K::Home), edit(K::Left), edit(K::Left)}, "ab", 0},
        {"end after home", false, {edit(K::Insert, "あいう"), edit(K::Home), edit(K::End)}, "あいう", 3},
        {"one line drops line breaks", false, {edit(K::Insert, "a\r\nb\nc")}, "abc", 3},
        {"control characters are dropped", false, {edit(K::Insert, "a\tb\x01\x7F" "c")}, "abc", 3},
        {"a line break splits the line", true, {edit(K::Insert, "ac"), edit(K::Left), edit(K::Insert, "\n")}, "a\rc", 2},
        {"backspace at a line start joins lines", true,
         {edit(K::Insert, "a\r\nc"), edit(K::Left), edit(K::Backspace)}, "ac", 1},
    };
    for (const auto& c : cases) {
        Harness h;
        auto t = focusedField(h);
        // Must be set before the edits are sent, as a one-line field drops line breaks when they
        // are inserted.
        t->setMultiline(c.multiline);
        for (const auto& e : c.edits) h.runtime().textInput(e);
        EXPECT_EQ(t->text(), c.text) << c.name;
        EXPECT_EQ(t->caretIndex(), c.caret) << c.name;
    }
}

TEST(TextEntry, TypedTextTakesTheFormatBeforeTheCaretAndRespectsTheLimits) {
    Harness h;
    auto t = focusedField(h);
    t->setText("abcd");
    TextFormat red;
    red.color = 0xFF0000;
    // The end index is exclusive, so "a" and "b" turn red and "c" stays black. X typed at 2
    // follows the red "b", and "c" moves to index 3.
    t->setTextFormat(red, 0, 2);
    t->setCaretIndex(2);
    h.runtime().typeText("X");
    EXPECT_EQ(t->text(), "abXcd");
    EXPECT_EQ(t->getTextFormat(2).color, 0xFF0000u);
    EXPECT_EQ(t->getTextFormat(3).color, 0x000000u);

    // maxChars counts the whole text wherever the caret is.
    t->setMaxChars(7);
    t->setCaretIndex(1);
    h.runtime().typeText("12345");
    EXPECT_EQ(t->text(), "a12bXcd");
    EXPECT_EQ(t->caretIndex(), 3);

    struct Case {
        const char* pattern;
        const char* typed;
        const char* kept;
    };
    // An empty pattern lets everything through. A leading "^" starts from all characters and
    // removes those listed; a later one removes from what came before, so "a-z^c" turns "abcd"
    // into "abd". A bare "-" between two characters makes a range, so a typed "-" is dropped by
    // "A-Z0-9", while a backslash makes "-" or "^" literal.
    const Case cases[] = {
        {"", "aZ 9あ", "aZ 9あ"},
        {"A-Z0-9", "aZ 9あ-", "Z9"},
        {"^ ", "a b\u3000c", "ab\u3000c"},
        {"a-z^c", "abcd", "abd"},
        {"\\-\\^", "-^a", "-^"},
        {"^ |\u3000", " AB|CD\u3000", "ABCD"},
    };
    for (const auto& c : cases) {
        // Each case puts another field on the same stage. Its keyboard request moves the focus, so
        // the typing reaches this field and not the previous one.
        auto f = focusedField(h);
        f->setRestrict(c.pattern);
        h.runtime().typeText(c.typed);
        EXPECT_EQ(f->text(), c.kept) << c.pattern;
    }
}

TEST(TextEntry, TheCompositionShowsAtTheCaretUntilCommitted) {
    Harness h;
    auto t = focusedField(h);
    h.runtime().typeText("ab");
    h.runtime().textInput(edit(K::Left));
    int changes = 0;
    t->addEventListener(Event::CHANGE, [&](Event&) { ++changes; });
    // The caret is between "a" and "b", and cursor 1 lies after "か". Only the displayed line
    // changes: text() stays "ab" and no CHANGE is sent.
    h.runtime().textInput(edit(K::Compose, "かん", 1));
    EXPECT_EQ(t->text(), "ab");
    EXPECT_EQ(t->getLineText(0), "aかんb");
    EXPECT_EQ(changes, 0);
    // Underlined, and the caret sits at the IME's cursor: after "a" and "か" (12 + 24 px past the gutter).
    bool underlined = false;
    for (const auto& run : t->layout().lines.at(0).runs) underlined |= run.text == "かん" && run.format.underline;
    EXPECT_TRUE(underlined);
    ASSERT_TRUE(t->caretRect());
    EXPECT_EQ(t->caretRect()->x, 2 + 12 + 24);
    // Keys that move or delete belong to the IME meanwhile.
    h.runtime().textInput(edit(K::Backspace));
    h.runtime().textInput(edit(K::Home));
    EXPECT_EQ(t->caretIndex(), 1);
    // The insert replaces the composition, raises the single CHANGE and moves the caret from 1 to
    // 2. It is drawn at 38 px as before, because "漢" is as wide as "か".
    h.runtime().textInput(edit(K::Insert, "漢"));
    EXPECT_EQ(t->text(), "a漢b");
    EXPECT_EQ(t->getLineText(0), "a漢b");
    EXPECT_EQ(t->caretIndex(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(t->caretRect()->x, 2 + 12 + 24);

    // Losing the focus ends a composition and hides the caret.
    h.runtime().textInput(edit(K::Compose, "あ", 1));
    // The field covers 300 by 40 px from the stage origin, so this tap misses it. The pending "あ"
    // is discarded, not committed.
    h.tap(600, 600);
    EXPECT_EQ(t->composition(), "");
    EXPECT_EQ(t->getLineText(0), "a漢b");
    EXPECT_FALSE(t->caretRect());
}

TEST(TextEntry, ATapPlacesTheCaretAndOnlyAShownFieldOnTheStageTakesTyping) {
    Harness h;
    auto t = focusedField(h);
    t->setPosition(100, 100);
    t->setText("abcdef");
    t->closeSoftKeyboard();
    // "c" spans 126 to 138 px, with its middle at 132. The tap at 127 puts the caret before it,
    // the next one at 134 after it. The keyboard was closed first, so the tap itself has to give
    // the focus.
    h.tap(100 + 2 + 12 * 2 + 1, 110);  // on the left half of "c"
    EXPECT_EQ(h.stage().focus(), t);
    EXPECT_EQ(t->caretIndex(), 2);
    h.tap(100 + 2 + 12 * 2 + 8, 110);  // its right half
    EXPECT_EQ(t->caretIndex(), 3);
    h.tap(390, 110);  // past the text, still in the box
    EXPECT_EQ(t->caretIndex(), 6);

    t->setVisible(false);
    h.runtime().typeText("x");
    EXPECT_FALSE(h.stage().focus());
    t->setVisible(true);
    h.stage().removeChild(t);
    h.runtime().typeText("y");
    EXPECT_FALSE(h.stage().focus());
    EXPECT_EQ(t->text(), "abcdef");
    // The next frame ends its focus: back on the stage it waits for a tap.
    h.step();
    EXPECT_FALSE(t->softKeyboardOpen());
    // Returning to the stage does not restore the focus that was lost.
    h.stage().addChild(t);
    EXPECT_FALSE(h.stage().focus());
}

TEST(KeyboardInput, WindowEventsBecomeEditsAndCtrlVPastesTheClipboard) {
    Harness h;
    plat::MemoryClipboard clipboard;
    auto key = [](int code, bool ctrl = false) {
        plat::InputEvent e;
        e.kind = plat::InputKind::KeyDown;
        e.keyCode = code;
        e.ctrl = ctrl;
        return e;
    };
    auto text = [](plat::InputKind kind, std::string s, int cursor = 0) {
        plat::InputEvent e;
        e.kind = kind;
        e.text = std::move(s);
        e.cursor = cursor;
        return e;
    };
    clipboard.setText("PASTE");
    // Nothing focused: the events are not for a field.
    EXPECT_FALSE(deliverKeyboard(h.runtime(), text(plat::InputKind::TextInput, "a"), &clipboard));
    EXPECT_FALSE(deliverKeyboard(h.runtime(), key(86, true), &clipboard));

    auto t = focusedField(h);
    // The edits build on each other: "abc", then "ab" after key 8, then key 37 puts the caret
    // before "b" and the paste gives "aPASTEb". The composition stays out of text().
    for (const auto& e : {text(plat::InputKind::TextInput, "abc"), key(8), key(37), key(86, true),
                          text(plat::InputKind::TextEditing, "ね", 1)})
        EXPECT_TRUE(deliverKeyboard(h.runtime(), e, &clipboard));
    EXPECT_EQ(t->text(), "aPASTEb");
    EXPECT_EQ(t->composition(), "ね");
    EXPECT_FALSE(deliverKeyboard(h.runtime(), key(65), &clipboard));  // letters arrive as text
    EXPECT_FALSE(deliverKeyboard(h.runtime(), key(8, true), &clipboard));
    // Paste with nothing on the clipboard, or no clipboard, changes nothing.
    h.runtime().textInput(edit(K::Compose, ""));
    plat::MemoryClipboard empty;
    // The result says whether the event was taken for the field, not whether the text changed, so
    // an empty paste still returns true.
    EXPECT_TRUE(deliverKeyboard(h.runtime(), key(86, true), &empty));
    EXPECT_TRUE(deliverKeyboard(h.runtime(), key(86, true), nullptr));
    EXPECT_EQ(t->text(), "aPASTEb");
    // The mapping needs neither a runtime nor a focused field. Whether the line break is kept is
    // decided later, by the field's multiline setting.
    EXPECT_EQ(textEditFor(key(13))->text, "\n");
}

}  // namespace
}  // namespace rt
