/*
 * Holds formatted text as paragraphs of runs and keeps layout, box size and caret in step with it.
 * Free functions cut, join and format runs by character index; the methods apply them to content_
 * and then go through changed(), which moves version_ and refits the box. layout() rebuilds when
 * version_ or the fonts have moved, so a write to content_ without that step shows stale text.
 * Typing and deleting end in edited(), which also sends CHANGE; text set by code sends none. An
 * IME composition stays out of content_ and is merged into a copy for layout.
 */
#include "runtime/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/FontEngine.h"
#include "runtime/Fonts.h"
#include "runtime/HtmlText.h"
#include "runtime/Stage.h"
#include "runtime/Utf8.h"

namespace rt {
namespace {

// Space in local units left on each side of the text when the box is fitted to it, and the caret's
// offset when there are no lines.
constexpr double kGutter = 2;

// Counts code points, the unit of caret indices and format ranges here, so a base letter plus a
// combining mark counts as two.
int codePointCount(std::string_view s) { return static_cast<int>(utf8::decode(s).size()); }

// Splits the run list so that format f covers characters [begin, end) of the paragraph (offsets in code
// points from its start).
void formatRange(Paragraph& p, int begin, int end, const TextFormat& f) {
    std::vector<TextRun> out;
    int pos = 0;
    for (auto& run : p.runs) {
        std::u32string cps = utf8::decode(run.text);
        int n = static_cast<int>(cps.size());
        // The range is cut down to this run: for "Hello" at pos 0 with range 1 to 3, a is 1 and b
        // is 3, giving "H", "el" and "lo". A run outside the range gets a == b and is kept whole.
        int a = std::clamp(begin - pos, 0, n), b = std::clamp(end - pos, 0, n);
        if (a >= b) {
            out.push_back(run);
        } else {
            if (a > 0) out.push_back({utf8::encode(std::u32string_view(cps).substr(0, static_cast<std::size_t>(a))), run.format});
            out.push_back({utf8::encode(std::u32string_view(cps).substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a))),
                           run.format.with(f)});
            if (b < n) out.push_back({utf8::encode(std::u32string_view(cps).substr(static_cast<std::size_t>(b))), run.format});
        }
        pos += n;
    }
    p.runs = std::move(out);
    // The paragraph's own format follows only when the range reaches its start; it serves empty
    // lines and the line break, which have no run to ask.
    if (begin <= 0) p.format = p.format.with(f);
    // Alignment belongs to the whole paragraph, so touching part of it is enough. Here pos has
    // become the paragraph's length.
    if (f.align && begin <= pos && end > 0) p.align = *f.align;
}

int paragraphLength(const Paragraph& p) {
    int n = 0;
    for (const auto& r : p.runs) n += codePointCount(r.text);
    return n;
}

// The paragraph and the character in it of a caret index (line breaks count as one), clamped.
std::pair<std::size_t, int> locate(const TextContent& c, int index) {
    // In "ab\ncd" index 2 gives paragraph 0, character 2 (before the break) and index 3 gives
    // paragraph 1, character 0. Without paragraphs the result {0, 0} names nothing, so callers
    // must rule that case out first.
    index = std::max(0, index);
    for (std::size_t i = 0; i < c.paragraphs.size(); ++i) {
        const int n = paragraphLength(c.paragraphs[i]);
        if (index <= n || i + 1 == c.paragraphs.size()) return {i, std::min(index, n)};
        index -= n + 1;
    }
    return {0, 0};
}

// Cuts the runs at character `at`; returns the index of the first run after the cut.
std::size_t splitRuns(Paragraph& p, int at) {
    int pos = 0;
    for (std::size_t i = 0; i < p.runs.size(); ++i) {
        // A cut on a run boundary splits nothing. "abc" cut at 1 becomes "a" and "bc" and returns
        // 1; both halves keep one format until tidy() joins them again.
        if (at <= pos) return i;
        std::u32string cps = utf8::decode(p.runs[i].text);
        const int n = static_cast<int>(cps.size());
        if (at < pos + n) {
            const auto cut = static_cast<std::size_t>(at - pos);
            TextRun tail{utf8::encode(std::u32string_view(cps).substr(cut)), p.runs[i].format};
            p.runs[i].text = utf8::encode(std::u32string_view(cps).substr(0, cut));
            p.runs.insert(p.runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            return i + 1;
        }
        pos += n;
    }
    return p.runs.size();
}

// Drops empty runs and joins neighbours of one format.
void tidy(Paragraph& p) {
    std::vector<TextRun> out;
    for (auto& r : p.runs) {
        if (r.text.empty()) continue;
        if (!out.empty() && out.back().format == r.format) out.back().text += r.text;
        else out.push_back(std::move(r));
    }
    p.runs = std::move(out);
}

// The format typed text takes at a cut: that of the text before it, else after it; in an empty line,
// the field's default.
CharFormat formatAt(const Paragraph& p, std::size_t cut, const CharFormat& empty) {
    if (cut > 0 && cut <= p.runs.size()) return p.runs[cut - 1].format;
    if (cut < p.runs.size()) return p.runs[cut].format;
    return empty;
}

// Inserts text (line breaks as "\n") at a caret index in the format found there, underlined if asked.
void insertAt(TextContent& c, int index, std::string_view text, const CharFormat& empty, bool underline = false) {
    if (c.paragraphs.empty()) c.paragraphs.push_back({});
    auto [pi, at] = locate(c, index);
    std::size_t start = 0;
    // The test is <= so that text ending in a line break gets one more pass with an empty piece,
    // which tidies the new last paragraph. Typing "x\ny" into "ab" at 1 gives "ax" and "yb".
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view piece = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Taken anew on each pass, because inserting a paragraph below may move the vector's
        // elements.
        Paragraph& p = c.paragraphs[pi];
        std::size_t cut = splitRuns(p, at);
        CharFormat f = formatAt(p, cut, empty);
        f.underline = f.underline || underline;
        if (!piece.empty()) {
            p.runs.insert(p.runs.begin() + static_cast<std::ptrdiff_t>(cut), TextRun{std::string(piece), f});
            ++cut;
            at += codePointCount(piece);
        }
        if (nl == std::string_view::npos) {
            tidy(p);
            break;
        }
        // What stood after the cut moves to a new paragraph that inherits the alignment, and the
        // next piece goes in at its start.
        Paragraph next{p.align, f, {}};
        next.runs.assign(p.runs.begin() + static_cast<std::ptrdiff_t>(cut), p.runs.end());
        p.runs.erase(p.runs.begin() + static_cast<std::ptrdiff_t>(cut), p.runs.end());
        tidy(p);
        c.paragraphs.insert(c.paragraphs.begin() + static_cast<std::ptrdiff_t>(pi) + 1, std::move(next));
        ++pi;
        at = 0;
        start = nl + 1;
    }
}

// Removes the character after a caret index (a line break joins two paragraphs).
bool eraseAt(TextContent& c, int index) {
    if (c.paragraphs.empty()) return false;
    auto [pi, at] = locate(c, index);
    Paragraph& p = c.paragraphs[pi];
    // At the end of a paragraph the character to remove is the line break: the next paragraph's
    // runs move up and take on this one's alignment. On the last paragraph nothing is left to
    // remove.
    if (at >= paragraphLength(p)) {
        if (pi + 1 >= c.paragraphs.size()) return false;
        auto& next = c.paragraphs[pi + 1].runs;
        p.runs.insert(p.runs.end(), next.begin(), next.end());
        c.paragraphs.erase(c.paragraphs.begin() + static_cast<std::ptrdiff_t>(pi) + 1);
        tidy(p);
        return true;
    }
    // The cut at the lower position comes first, since the second one then adds runs only behind
    // it and `from` stays valid. For "abc" at 1 the runs become "a", "b", "c" with from 1 and to
    // 2.
    const std::size_t from = splitRuns(p, at);
    const std::size_t to = splitRuns(p, at + 1);
    p.runs.erase(p.runs.begin() + static_cast<std::ptrdiff_t>(from), p.runs.begin() + static_cast<std::ptrdiff_t>(to));
    tidy(p);
    return true;
}

// C0 and C1 controls, DEL and the replacement character. Tab and line breaks are among them, so
// typeText() must deal with breaks before it asks accepts().
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFD; }

// Whether a restrict pattern lets a character in.
bool restrictAccepts(std::u32string_view pattern, char32_t c) {
    // The last matching entry wins: with "A-Z^Q" the letter Q is first let in by the range and
    // then refused. A leading ^ starts from everything allowed, and each further unescaped ^
    // switches between letting in and refusing.
    if (pattern.empty()) return true;
    std::size_t i = 0;
    bool accepting = true;
    bool accepted = false;
    if (pattern[0] == U'^') {
        accepted = true;
        accepting = false;
        i = 1;
    }
    auto next = [&] {
        // A backslash makes the next character literal, so ^, - and the backslash itself can be
        // listed. One at the very end stands for itself.
        if (pattern[i] == U'\\' && i + 1 < pattern.size()) ++i;
        return pattern[i++];
    };
    while (i < pattern.size()) {
        if (pattern[i] == U'^') {
            accepting = !accepting;
            ++i;
            continue;
        }
        const char32_t lo = next();
        char32_t hi = lo;
        // A dash with nothing behind it is an ordinary character: "a-" allows a and the dash.
        if (i + 1 < pattern.size() && pattern[i] == U'-') {
            ++i;
            hi = next();
        }
        if (c >= lo && c <= hi) accepted = accepting;
    }
    return accepted;
}

}  // namespace

TextField::TextField() {
    content_ = TextContent::fromPlain("", defaultFormat_, defaultAlign_);
}

TextFormat TextField::alignFormat() const {
    TextFormat t;
    t.align = defaultAlign_;
    return t;
}

void TextField::changed() {
    // The version has to move before the box is refitted, as applyAutoSize() asks layout() for
    // sizes and would otherwise get the old ones.
    ++version_;
    applyAutoSize();
}

std::string TextField::text() const { return content_.plainText(); }

void TextField::textReplaced() {
    // The composition goes before changed(), so that the auto size measures the new text alone.
    composition_.clear();
    compositionCursor_ = 0;
    changed();
    caret_ = length();
}

void TextField::replaceContent(TextContent next) {
    // The same text again (a counter set every frame) changes nothing, so renderers keep what they drew.
    if (next == content_ && composition_.empty()) {
        caret_ = length();
        return;
    }
    content_ = std::move(next);
    textReplaced();
}

void TextField::setText(std::string_view text) {
    // Counters set the same text every frame: the same text over unchanged content and format builds nothing.
    if (plainVersion_ == version_ && composition_.empty() && text == lastPlain_) {
        caret_ = plainLength_;
        return;
    }
    replaceContent(TextContent::fromPlain(text, defaultFormat_, defaultAlign_));
    lastPlain_ = text;
    // Noted after replaceContent(), which may move version_ itself. Any later change moves it on
    // and so ends the shortcut above.
    plainVersion_ = version_;
    plainLength_ = caret_;
}

void TextField::appendText(std::string_view text) {
    TextContent more = TextContent::fromPlain(text, defaultFormat_, defaultAlign_);
    if (content_.paragraphs.empty()) {
        content_ = std::move(more);
    } else {
        // The first new paragraph continues the last old one, whose alignment stays: "a" plus
        // "b\nc" gives "ab" and "c". front() needs fromPlain() to return at least one paragraph,
        // even for empty text.
        auto& last = content_.paragraphs.back();
        for (auto& r : more.paragraphs.front().runs) last.runs.push_back(std::move(r));
        for (std::size_t i = 1; i < more.paragraphs.size(); ++i) content_.paragraphs.push_back(std::move(more.paragraphs[i]));
    }
    textReplaced();
}

std::string TextField::htmlText() const { return content_.toHtml(); }

void TextField::setHtmlText(std::string_view html) {
    // Counters set the same markup every frame: unchanged markup over unchanged content parses the same.
    if (htmlVersion_ == version_ && composition_.empty() && html == lastHtml_) {
        caret_ = length();
        return;
    }
    replaceContent(parseHtml(html, defaultFormat_, defaultAlign_, styles_.get()));
    lastHtml_ = html;
    htmlVersion_ = version_;
}

// Caret limits and maxChars_ rest on this count, so plainText() has to give one character per line
// break, as locate() assumes.
int TextField::length() const { return codePointCount(text()); }

void TextField::setDefaultTextFormat(const TextFormat& format) {
    defaultFormat_ = defaultFormat_.with(format);
    if (format.align) defaultAlign_ = *format.align;
    // Text already in the field keeps its look. Dropping both shortcuts makes the next setText()
    // or setHtmlText() build even the same string again, in the new format.
    htmlVersion_ = plainVersion_ = NO_HTML;
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    int total = length();
    if (begin < 0) begin = 0;
    // A negative end means up to the end of the text.
    if (end < 0 || end > total) end = total;
    int pos = 0;
    for (auto& p : content_.paragraphs) {
        int n = 0;
        for (const auto& r : p.runs) n += codePointCount(r.text);
        // Offsets are made relative to the paragraph: in "ab\ncd" the range 3 to 5 becomes 0 to 2
        // of the second one. An empty paragraph has no character to cover, so a range ending right
        // at it still counts; this lets an empty field take a format.
        if (begin <= pos + n && end > pos - (p.empty() ? 1 : 0)) formatRange(p, begin - pos, end - pos, format);
        pos += n + 1;  // the line break
    }
    changed();
}

TextFormat TextField::getTextFormat(int begin) const {
    int pos = 0;
    for (const auto& p : content_.paragraphs) {
        TextFormat align;
        align.align = p.align;
        for (const auto& r : p.runs) {
            int n = codePointCount(r.text);
            if (begin < pos + n) return r.format.toTextFormat().merged(align);
            pos += n;
        }
        // The index is on the line break or at the end of the text, where no run holds a
        // character, so the paragraph's format answers.
        if (begin <= pos) return p.format.toTextFormat().merged(align);
        ++pos;
    }
    return defaultTextFormat();
}

// Unlike setDefaultTextFormat() this recolours the present text too, paragraph formats included,
// so that empty lines follow.
void TextField::setTextColor(std::uint32_t rgb) {
    defaultFormat_.color = rgb & 0xFFFFFF;
    for (auto& p : content_.paragraphs) {
        p.format.color = defaultFormat_.color;
        for (auto& r : p.runs) r.format.color = defaultFormat_.color;
    }
    changed();
}

void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    changed();
}

void TextField::setAutoSize(AutoSize a) {
    autoSize_ = a;
    changed();
}

void TextField::setSize(double w, double h) {
    // A NaN or infinite value keeps the old size and a negative one becomes 0. With auto size on,
    // changed() then fits the box again.
    width_ = std::isfinite(w) ? std::max(0.0, w) : width_;
    height_ = std::isfinite(h) ? std::max(0.0, h) : height_;
    changed();
}

void TextField::setWidth(double w) {
    // The given width is on the parent's scale: 200 at scaleX 2 is stored as 100. A mirrored field
    // works by the absolute value, and at scale 0 the call is ignored.
    double sx = std::abs(scaleX());
    if (sx > 0) setSize(w / sx, height_);
}

void TextField::setHeight(double h) {
    double sy = std::abs(scaleY());
    if (sy > 0) setSize(width_, h / sy);
}

// The returned reference is to the cached layout, so its contents are replaced when a later call
// rebuilds it.
const TextLayoutResult& TextField::layout() const {
    if (layoutVersion_ != version_ || layoutFonts_ != fontEngineGeneration()) {
        if (composition_.empty()) {
            layout_ = layoutText(content_, width_, wordWrap_, fontEngine());
        } else {
            // The composition shows underlined at the caret until the IME commits it.
            TextContent shown = content_;
            insertAt(shown, caret_, composition_, defaultFormat_, true);
            layout_ = layoutText(shown, width_, wordWrap_, fontEngine());
        }
        layoutVersion_ = version_;
        layoutFonts_ = fontEngineGeneration();
    }
    return layout_;
}

void TextField::applyAutoSize() {
    if (autoSize_ == AutoSize::None) return;
    const TextLayoutResult& l = layout();
    double newHeight = std::ceil(l.textHeight) + 2 * kGutter;
    double newWidth = wordWrap_ ? width_ : std::ceil(l.textWidth) + 2 * kGutter;
    // Keeps the middle or the right edge in place. Text 57.3 wide needs 58 + 4 = 62; a box of 100
    // then has dx 38 and moves right by 19 for Center or 38 for Right, times the scale.
    double dx = width_ - newWidth;
    if (autoSize_ == AutoSize::Center) setX(x() + dx / 2 * scaleX());
    if (autoSize_ == AutoSize::Right) setX(x() + dx * scaleX());
    bool widthChanged = newWidth != width_;
    width_ = newWidth;
    height_ = newHeight;
    if (widthChanged) {
        // Alignment inside the box depends on its width: lay out again at the new width.
        ++version_;
    }
}

std::string TextField::getLineText(int index) const {
    const auto& lines = layout().lines;
    if (index < 0 || index >= static_cast<int>(lines.size())) return {};
    return lines[static_cast<std::size_t>(index)].text();
}

std::optional<Rectangle> TextField::contentBounds(const Matrix& m, bool) const {
    return m.transformRect({0, 0, width_, height_});
}

// The whole box takes hits, not just the letters, so an empty input field can still be picked.
bool TextField::hitContent(Point local) const { return Rectangle(0, 0, width_, height_).contains(local); }

bool TextField::requestSoftKeyboard() {
    if (type_ != TextFieldType::Input) return false;
    auto me = self<TextField>();
    if (auto s = stage()) {
        // The other field closes first, so its DEACTIVATE goes out before this field's ACTIVATE.
        if (auto other = s->focus(); other && other != me) other->closeSoftKeyboard();
        if (s->focus() != me) ++version_;  // the caret shows
        s->setFocus(me);
    }
    if (keyboardOpen_) return true;
    // Set before the event goes out, so a listener that asks again returns early and ACTIVATE is
    // not sent twice.
    keyboardOpen_ = true;
    SoftKeyboardEvent e(SoftKeyboardEvent::ACTIVATE);
    if (me) dispatchBubbling(me, e);
    return true;
}

void TextField::closeSoftKeyboard() {
    // A composition not yet committed is discarded, not inserted.
    setComposition("", 0);
    auto me = self<TextField>();
    if (auto s = stage(); s && s->focus() == me) {
        s->setFocus(nullptr);
        ++version_;  // the caret goes
    }
    if (!keyboardOpen_) return;
    keyboardOpen_ = false;
    SoftKeyboardEvent e(SoftKeyboardEvent::DEACTIVATE);
    if (me) dispatchBubbling(me, e);
}

// Callers must have moved caret_ already, since CHANGE listeners run in here and may read or
// replace the text.
void TextField::edited() {
    changed();
    Event e(Event::CHANGE, true);
    if (auto me = self()) dispatchBubbling(me, e);
}

bool TextField::accepts(char32_t c) const { return !isControl(c) && restrictAccepts(restrictCps_, c); }

void TextField::setRestrict(std::string_view pattern) {
    restrict_ = std::string(pattern);
    // Decoded once here rather than for each typed character. Only typed text is held to the
    // pattern; text set by code and compositions are not.
    restrictCps_ = utf8::decode(pattern);
}

void TextField::setCaretIndex(int index) {
    const int clamped = std::clamp(index, 0, length());
    if (clamped == caret_) return;
    caret_ = clamped;
    ++version_;  // the caret is drawn with the text
}

void TextField::typeText(std::string_view typed) {
    if (type_ != TextFieldType::Input || typed.empty()) return;
    std::u32string add;
    const std::u32string cps = utf8::decode(typed);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (c == U'\r' || c == U'\n') {
            // "\r\n" counts as one break. A single-line field drops breaks and joins what stood
            // around them.
            if (c == U'\r' && i + 1 < cps.size() && cps[i + 1] == U'\n') ++i;
            if (multiline_) add += U'\n';
            continue;
        }
        if (accepts(c)) add += c;
    }
    // Zero or less means no limit. With maxChars_ 5 and 3 characters present, the first 2 typed
    // ones are kept; text set by code may already be over the limit, and then nothing is added.
    if (maxChars_ > 0) add.resize(std::min(add.size(), static_cast<std::size_t>(std::max(0, maxChars_ - length()))));
    if (add.empty()) return;
    insertAt(content_, caret_, utf8::encode(add), defaultFormat_);
    caret_ += static_cast<int>(add.size());
    edited();
}

void TextField::typeBackspace() {
    // eraseAt() does its work inside the condition, so it must stay last. In "ab\ncd" with the
    // caret at 3 it erases index 2, the break, leaving "abcd" and the caret at 2.
    if (type_ != TextFieldType::Input || caret_ <= 0 || !eraseAt(content_, caret_ - 1)) return;
    --caret_;
    edited();
}

void TextField::typeDelete() {
    if (type_ != TextFieldType::Input || !eraseAt(content_, caret_)) return;
    edited();
}

void TextField::setComposition(std::string_view text, int cursor) {
    if (type_ != TextFieldType::Input) return;
    std::string shown;
    for (char32_t c : utf8::decode(text))
        if (!isControl(c)) shown += utf8::encode(c);
    const int n = codePointCount(shown);
    // Clamped after control characters are dropped, since the composition may have become shorter
    // than the IME's.
    cursor = std::clamp(cursor, 0, n);
    if (shown == composition_ && cursor == compositionCursor_) return;
    composition_ = std::move(shown);
    compositionCursor_ = cursor;
    // The box grows with the composition, but no CHANGE is sent because content_ is still the
    // same.
    changed();
}

// Takes an index into the text as shown, composition included. The line pointer refers to the
// cached layout and must not outlive it.
TextField::LinePlace TextField::placeOf(int shown) const {
    const TextLayoutResult& l = layout();
    if (l.lines.empty()) return {};
    int start = 0;  // the index at the start of the line
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        const TextLine& line = l.lines[i];
        int n = 0;
        for (const auto& r : line.runs) n += codePointCount(r.text);
        // The end of a wrapped line is the start of the next one.
        const bool paragraphEnds = i + 1 == l.lines.size() || l.lines[i + 1].paragraph != line.paragraph;
        // "abcd" wrapped as "ab" and "cd" puts index 2 at column 0 of the second line; in "ab\ncd"
        // index 2 stays at the end of the first, and 3 begins the second.
        if (shown < start + n || (shown == start + n && paragraphEnds)) return {&line, std::max(0, shown - start)};
        start += n + (paragraphEnds ? 1 : 0);
    }
    const TextLine& last = l.lines.back();
    int n = 0;
    for (const auto& r : last.runs) n += codePointCount(r.text);
    return {&last, n};
}

std::optional<Rectangle> TextField::caretRect() const {
    if (type_ != TextFieldType::Input) return std::nullopt;
    auto s = stage();
    if (!s || s->focus().get() != this) return std::nullopt;
    plat::FontEngine& font = fontEngine();
    // The composition is inserted at caret_, so the IME's cursor is simply added.
    const LinePlace place = placeOf(caret_ + compositionCursor_);
    if (!place.line) {
        const double h = font.lineHeight(defaultFormat_.size);
        return Rectangle(kGutter, kGutter, 2, h);
    }
    const TextLine& line = *place.line;
    double x = line.x;
    const auto para = static_cast<std::size_t>(line.paragraph);
    // An empty line has no run to give a size. Compositions carry no line breaks, so paragraph
    // numbers in the layout also fit content_.
    int size = para < content_.paragraphs.size() ? content_.paragraphs[para].format.size : defaultFormat_.size;
    int left = place.column;
    for (const auto& r : line.runs) {
        x = r.x;
        size = r.format.size;
        for (char32_t c : utf8::decode(r.text)) {
            if (left == 0) break;
            x += font.measure(utf8::encode(c), r.format.size, r.format.bold);
            --left;
        }
        // Stopping at a run's end keeps the caret at the size of the text before it, the format
        // that formatAt() gives to typed text.
        if (left == 0) break;
    }
    // Puts the caret on the line's baseline, so a small size in a tall line is not drawn at the
    // top.
    const double top = line.y + line.ascent - font.ascent(size);
    return Rectangle(std::round(x), top, 2, font.lineHeight(size));
}

int TextField::indexAt(Point local) const {
    const TextLayoutResult& l = layout();
    plat::FontEngine& font = fontEngine();
    int index = 0;
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        const TextLine& line = l.lines[i];
        const bool last = i + 1 == l.lines.size();
        int n = 0;
        for (const auto& r : line.runs) n += codePointCount(r.text);
        // A point above the text falls to the first line and one below it to the last.
        if (local.y < line.y + line.height || last) {
            int column = 0;
            for (const auto& r : line.runs) {
                double x = r.x;
                for (char32_t c : utf8::decode(r.text)) {
                    const double w = font.measure(utf8::encode(c), r.format.size, r.format.bold);
                    // The nearer side of a character wins: one from x 10 to 18 gives the index
                    // before it up to 14 and the one after it from there. The limit is needed
                    // because the shown text may include a composition.
                    if (local.x < x + w / 2) return std::min(index + column, length());
                    x += w;
                    ++column;
                }
            }
            return std::min(index + n, length());
        }
        index += n;
        // Only a paragraph's end has a line break to count; a wrapped line has none.
        if (l.lines[i + 1].paragraph != line.paragraph) ++index;
    }
    return 0;
}

// Copies the settings but not the text, caret, position or scale. The style sheet is shared with
// the copy, and the fields are written directly, so auto size waits for the copy's next change.
std::shared_ptr<TextField> TextField::cloneSettings() const {
    auto t = std::make_shared<TextField>();
    t->defaultFormat_ = defaultFormat_;
    t->defaultAlign_ = defaultAlign_;
    t->styles_ = styles_;
    t->width_ = width_;
    t->height_ = height_;
    t->multiline_ = multiline_;
    t->wordWrap_ = wordWrap_;
    t->selectable_ = selectable_;
    t->autoSize_ = autoSize_;
    t->type_ = type_;
    t->maxChars_ = maxChars_;
    // Goes through the setter so that the decoded pattern is filled in as well.
    t->setRestrict(restrict_);
    t->border = border;
    t->borderColor = borderColor;
    t->background = background;
    t->backgroundColor = backgroundColor;
    t->setMouseEnabled(mouseEnabled());
    // The constructor built the empty content with its own defaults, so it is made again with the
    // copied ones.
    t->content_ = TextContent::fromPlain("", defaultFormat_, defaultAlign_);
    return t;
}

}  // namespace rt
