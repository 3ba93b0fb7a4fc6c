#include "runtime/TextField.h"

#include <algorithm>
#include <cmath>

#include "runtime/Fonts.h"
#include "runtime/HtmlText.h"
#include "runtime/Stage.h"
#include "runtime/Utf8.h"

namespace rt {
namespace {

constexpr double kGutter = 2;

int codePointCount(std::string_view s) { return static_cast<int>(utf8::decode(s).size()); }

// Splits the run list so that format f covers characters [begin, end) of the paragraph (offsets in code
// points from its start).
void formatRange(Paragraph& p, int begin, int end, const TextFormat& f) {
    std::vector<TextRun> out;
    int pos = 0;
    for (auto& run : p.runs) {
        std::u32string cps = utf8::decode(run.text);
        int n = static_cast<int>(cps.size());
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
    if (begin <= 0) p.format = p.format.with(f);
    if (f.align && begin <= pos && end > 0) p.align = *f.align;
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
    ++version_;
    applyAutoSize();
}

std::string TextField::text() const { return content_.plainText(); }

void TextField::setText(std::string_view text) {
    content_ = TextContent::fromPlain(text, defaultFormat_, defaultAlign_);
    changed();
}

void TextField::appendText(std::string_view text) {
    TextContent more = TextContent::fromPlain(text, defaultFormat_, defaultAlign_);
    if (content_.paragraphs.empty()) {
        content_ = std::move(more);
    } else {
        auto& last = content_.paragraphs.back();
        for (auto& r : more.paragraphs.front().runs) last.runs.push_back(std::move(r));
        for (std::size_t i = 1; i < more.paragraphs.size(); ++i) content_.paragraphs.push_back(std::move(more.paragraphs[i]));
    }
    changed();
}

std::string TextField::htmlText() const { return content_.toHtml(); }

void TextField::setHtmlText(std::string_view html) {
    content_ = parseHtml(html, defaultFormat_, defaultAlign_, styles_.get());
    changed();
}

int TextField::length() const { return codePointCount(text()); }

void TextField::setDefaultTextFormat(const TextFormat& format) {
    defaultFormat_ = defaultFormat_.with(format);
    if (format.align) defaultAlign_ = *format.align;
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
    int total = length();
    if (begin < 0) begin = 0;
    if (end < 0 || end > total) end = total;
    int pos = 0;
    for (auto& p : content_.paragraphs) {
        int n = 0;
        for (const auto& r : p.runs) n += codePointCount(r.text);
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
        if (begin <= pos) return p.format.toTextFormat().merged(align);
        ++pos;
    }
    return defaultTextFormat();
}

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
    width_ = std::isfinite(w) ? std::max(0.0, w) : width_;
    height_ = std::isfinite(h) ? std::max(0.0, h) : height_;
    changed();
}

void TextField::setWidth(double w) {
    double sx = std::abs(scaleX());
    if (sx > 0) setSize(w / sx, height_);
}

void TextField::setHeight(double h) {
    double sy = std::abs(scaleY());
    if (sy > 0) setSize(width_, h / sy);
}

const TextLayoutResult& TextField::layout() const {
    if (layoutVersion_ != version_ || layoutFonts_ != fontEngineGeneration()) {
        layout_ = layoutText(content_, width_, wordWrap_, fontEngine());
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

bool TextField::hitContent(Point local) const { return Rectangle(0, 0, width_, height_).contains(local); }

bool TextField::requestSoftKeyboard() {
    if (type_ != TextFieldType::Input) return false;
    auto me = self<TextField>();
    if (auto s = stage()) {
        if (auto other = s->focus(); other && other != me) other->closeSoftKeyboard();
        s->setFocus(me);
    }
    if (keyboardOpen_) return true;
    keyboardOpen_ = true;
    SoftKeyboardEvent e(SoftKeyboardEvent::ACTIVATE);
    if (me) dispatchBubbling(me, e);
    return true;
}

void TextField::closeSoftKeyboard() {
    auto me = self<TextField>();
    if (auto s = stage(); s && s->focus() == me) s->setFocus(nullptr);
    if (!keyboardOpen_) return;
    keyboardOpen_ = false;
    SoftKeyboardEvent e(SoftKeyboardEvent::DEACTIVATE);
    if (me) dispatchBubbling(me, e);
}

void TextField::typeText(std::string_view typed) {
    if (type_ != TextFieldType::Input || typed.empty()) return;
    std::string add;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        char c = typed[i];
        if ((c == '\r' || c == '\n') && !multiline_) continue;
        add += c;
    }
    if (maxChars_ > 0) {
        std::u32string cps = utf8::decode(add);
        int room = std::max(0, maxChars_ - length());
        if (static_cast<int>(cps.size()) > room) add = utf8::encode(std::u32string_view(cps).substr(0, static_cast<std::size_t>(room)));
    }
    if (add.empty()) return;
    appendText(add);
    Event e(Event::CHANGE, true);
    if (auto me = self()) dispatchBubbling(me, e);
}

void TextField::typeBackspace() {
    if (type_ != TextFieldType::Input || content_.paragraphs.empty()) return;
    auto& paras = content_.paragraphs;
    Paragraph& last = paras.back();
    if (last.empty()) {
        if (paras.size() == 1) return;
        paras.pop_back();  // the line break
    } else {
        for (auto r = last.runs.rbegin(); r != last.runs.rend(); ++r) {
            if (r->text.empty()) continue;
            std::u32string cps = utf8::decode(r->text);
            cps.pop_back();
            r->text = utf8::encode(cps);
            break;
        }
    }
    changed();
    Event e(Event::CHANGE, true);
    if (auto me = self()) dispatchBubbling(me, e);
}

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
    t->border = border;
    t->borderColor = borderColor;
    t->background = background;
    t->backgroundColor = backgroundColor;
    t->setMouseEnabled(mouseEnabled());
    t->content_ = TextContent::fromPlain("", defaultFormat_, defaultAlign_);
    return t;
}

}  // namespace rt
