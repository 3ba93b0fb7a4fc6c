#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/DisplayObject.h"
#include "runtime/Rectangle.h"
#include "runtime/StyleSheet.h"
#include "runtime/TextFormat.h"
#include "runtime/TextLayout.h"

namespace rt {

enum class AutoSize { None, Left, Center, Right };
enum class TextFieldType { Dynamic, Input };

// A text box: plain text or markup (see parseHtml), measured with the process font engine. The box is
// width x height with a 2-pixel gutter; text is laid out inside it. Line breaks read back as "\r".
// An input field takes typed text while it has the stage's focus and reports the on-screen keyboard
// opening and closing with SoftKeyboardEvent.
class TextField : public DisplayObject {
public:
    TextField();

    std::string text() const;
    void setText(std::string_view text);
    void appendText(std::string_view text);
    // The field's own markup (see TextContent::toHtml).
    std::string htmlText() const;
    void setHtmlText(std::string_view html);
    int length() const;

    // The format of text set from now on (all fields must be set to take effect fully).
    TextFormat defaultTextFormat() const { return defaultFormat_.toTextFormat().merged(alignFormat()); }
    void setDefaultTextFormat(const TextFormat& format);
    // Applies a format to the characters begin..end-1 (all of them with -1); line breaks count as one.
    void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    // The format of the character at begin (of the first character with -1).
    TextFormat getTextFormat(int begin = -1) const;
    // The colour of all text and of text set from now on.
    std::uint32_t textColor() const { return defaultFormat_.color; }
    void setTextColor(std::uint32_t rgb);

    const std::shared_ptr<StyleSheet>& styleSheet() const { return styles_; }
    // Applies to markup set from now on.
    void setStyleSheet(std::shared_ptr<StyleSheet> sheet) {
        styles_ = std::move(sheet);
        htmlVersion_ = NO_HTML;
    }

    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { multiline_ = v; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);
    TextFieldType type() const { return type_; }
    void setType(TextFieldType t) { type_ = t; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n < 0 ? 0 : n; }
    bool border = false;
    std::uint32_t borderColor = 0x000000;
    bool background = false;
    std::uint32_t backgroundColor = 0xFFFFFF;

    // The box, unscaled. Setting width or height of a text field resizes the box rather than scaling it.
    double fieldWidth() const { return width_; }
    double fieldHeight() const { return height_; }
    void setSize(double w, double h);
    void setWidth(double w) override;
    void setHeight(double h) override;

    double textWidth() const { return layout().textWidth; }
    double textHeight() const { return layout().textHeight; }
    int numLines() const { return static_cast<int>(layout().lines.size()); }
    // The text of a laid-out line ("" out of range).
    std::string getLineText(int index) const;
    // Lines and runs placed in the box, for renderers.
    const TextLayoutResult& layout() const;
    const TextContent& content() const { return content_; }
    // Rises with every change of text, format or size.
    std::uint64_t version() const { return version_; }

    // On-screen keyboard (input fields only).
    bool needsSoftKeyboard = false;
    std::string softKeyboardType = "default";  // "default", "email", "number", "url", ...
    // Gives the field the focus and opens the keyboard; false for a field that is not an input field.
    bool requestSoftKeyboard();
    // Closes the keyboard and drops the focus, if this field has it.
    void closeSoftKeyboard();
    bool softKeyboardOpen() const { return keyboardOpen_; }

    // Editing an input field. The caret sits between characters (0 before the first, length() after the
    // last; a line break counts as one). Setting the text puts it at the end.
    int caretIndex() const { return caret_; }
    void setCaretIndex(int index);
    // The caret index nearest a point in the field's own coordinates.
    int indexAt(Point local) const;
    // The characters typing may add, as a pattern of characters and ranges ("A-Z0-9"); a leading "^"
    // accepts all but those that follow, a later "^" switches between accepting and refusing, and a
    // backslash takes the next character as it is. Empty: every character.
    const std::string& restrict() const { return restrict_; }
    void setRestrict(std::string_view pattern);
    // Typing: inserts at the caret what the field accepts (no control characters, line breaks only when
    // multiline, the restrict pattern, at most maxChars in all), or removes the character before or after
    // the caret. Each change dispatches Event::CHANGE; these do nothing on a field that is not an input.
    void typeText(std::string_view text);
    void typeBackspace();
    void typeDelete();
    // The IME's text being composed: shown underlined at the caret, not part of text(); "" ends it.
    // `cursor` is the IME's cursor inside it, in characters.
    const std::string& composition() const { return composition_; }
    void setComposition(std::string_view text, int cursor);
    // Where the caret shows, in the field's own coordinates: only while the field has the stage's focus.
    std::optional<Rectangle> caretRect() const;

    // A new empty field with this one's box, formats, style sheet and switches (a measuring twin).
    std::shared_ptr<TextField> cloneSettings() const;

    bool isInteractive() const override { return true; }
    const char* kindName() const override { return "TextField"; }
    TextField* asTextField() override { return this; }
    const TextField* asTextField() const override { return this; }
    std::optional<Rectangle> contentBounds(const Matrix& m, bool withStrokes) const override;
    bool hitContent(Point local) const override;

private:
    TextFormat alignFormat() const;
    void changed();
    void applyAutoSize();
    void textReplaced();
    void replaceContent(TextContent next);
    void edited();
    bool accepts(char32_t c) const;
    // Line and character of the laid-out text at a caret index of what is shown (composition included).
    struct LinePlace {
        const TextLine* line = nullptr;
        int column = 0;
    };
    LinePlace placeOf(int shownIndex) const;

    TextContent content_;
    CharFormat defaultFormat_;
    TextAlign defaultAlign_ = TextAlign::Left;
    std::shared_ptr<StyleSheet> styles_;
    double width_ = 100;
    double height_ = 100;
    bool multiline_ = false;
    bool wordWrap_ = false;
    bool selectable_ = true;
    AutoSize autoSize_ = AutoSize::None;
    TextFieldType type_ = TextFieldType::Dynamic;
    int maxChars_ = 0;
    bool keyboardOpen_ = false;
    int caret_ = 0;
    std::string restrict_;
    std::u32string restrictCps_;
    std::string composition_;
    int compositionCursor_ = 0;
    std::uint64_t version_ = 0;
    // The markup the content was last parsed from, valid while version_ is still htmlVersion_.
    static constexpr std::uint64_t NO_HTML = ~std::uint64_t{0};
    std::string lastHtml_;
    std::uint64_t htmlVersion_ = NO_HTML;
    // The same for the plain text last set, and the caret it left.
    std::string lastPlain_;
    std::uint64_t plainVersion_ = NO_HTML;
    int plainLength_ = 0;
    mutable TextLayoutResult layout_;
    mutable std::uint64_t layoutVersion_ = ~0ull;
    mutable std::uint64_t layoutFonts_ = 0;
};

}  // namespace rt
