/*
 * Holds the character formats and the paragraph model that text fields edit, lay out and write out
 * as markup. Partial formats are layered with merged, and become complete ones through
 * CharFormat::with, where sizes, leadings and colours are brought into range. fromPlain splits
 * plain text into paragraphs at line breaks, while plainText and toHtml walk the same paragraphs
 * back into a string. The functions keep no shared state, so they may be called in any order.
 */
#include "runtime/TextFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "runtime/HtmlText.h"

namespace rt {

// Takes a long long so that a parsed number is clamped before it is narrowed: 3000000000 gives
// 1000 instead of wrapping.
int clampFontSize(long long size) { return static_cast<int>(std::clamp<long long>(size, 1, MAX_FONT_SIZE)); }

int clampLeading(long long leading) {
    return static_cast<int>(std::clamp<long long>(leading, -MAX_LEADING, MAX_LEADING));
}

long long parseInteger(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

// Values are copied as they are, without clamping; that happens only once a CharFormat takes them
// in.
TextFormat TextFormat::merged(const TextFormat& o) const {
    TextFormat r = *this;
    if (o.font) r.font = o.font;
    if (o.size) r.size = o.size;
    if (o.color) r.color = o.color;
    if (o.bold) r.bold = o.bold;
    if (o.italic) r.italic = o.italic;
    if (o.underline) r.underline = o.underline;
    if (o.align) r.align = o.align;
    if (o.leading) r.leading = o.leading;
    return r;
}

// The align field is ignored, since alignment belongs to the paragraph. Masking the colour keeps
// stray high bits from making two equal-looking formats compare as different, which would split
// runs in toHtml.
CharFormat CharFormat::with(const TextFormat& f) const {
    CharFormat r = *this;
    if (f.font) r.font = *f.font;
    if (f.size) r.size = clampFontSize(*f.size);
    if (f.color) r.color = *f.color & 0xFFFFFF;
    if (f.bold) r.bold = *f.bold;
    if (f.italic) r.italic = *f.italic;
    if (f.underline) r.underline = *f.underline;
    if (f.leading) r.leading = clampLeading(*f.leading);
    return r;
}

// Leaves align unset, so a caller that needs it has to merge it in, as
// TextField::defaultTextFormat does.
TextFormat CharFormat::toTextFormat() const {
    TextFormat t(font, size, color);
    t.bold = bold;
    t.italic = italic;
    t.underline = underline;
    t.leading = leading;
    return t;
}

bool Paragraph::empty() const {
    for (const auto& r : runs)
        if (!r.text.empty()) return false;
    return true;
}

std::string TextContent::plainText() const {
    std::string out;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // Empty paragraphs still get their separator, so "a", "" and "b" read back as "a\r\rb".
        if (i) out += '\r';
        for (const auto& r : paragraphs[i].runs) out += r.text;
    }
    return out;
}

std::string alignName(TextAlign a) {
    switch (a) {
        case TextAlign::Center: return "CENTER";
        case TextAlign::Right: return "RIGHT";
        default: return "LEFT";
    }
}

std::string colorHex(std::uint32_t rgb) {
    // Exactly "#", six digits and the terminating null; the mask below keeps the number from
    // needing more.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFF);
    return buf;
}

std::optional<std::uint32_t> parseColor(std::string_view t) {
    std::string_view digits;
    if (t.size() > 1 && t[0] == '#') digits = t.substr(1);
    else if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) digits = t.substr(2);
    else return std::nullopt;
    if (digits.size() != 6 && digits.size() != 3) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : digits) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<std::uint32_t>(d);
        // The short form doubles each digit: "#F80" goes through 0xFF and 0xFF88 to 0xFF8800.
        if (digits.size() == 3) v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return v;
}

namespace {

// A line break inside a run would read back as a new paragraph: it goes out as a reference.
void appendRunText(std::string& out, std::string_view text) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        appendEscapedHtml(out, text.substr(from, i - from));
        out += text[i] == '\n' ? "&#xa;" : "&#xd;";
        from = i + 1;
    }
    appendEscapedHtml(out, text.substr(from));
}

void openFont(std::string& out, const CharFormat& f) {
    out += "<FONT FACE=\"";
    appendEscapedHtml(out, f.font);
    out += "\" SIZE=\"" + std::to_string(f.size) + "\" COLOR=\"" + colorHex(f.color) +
           "\" LETTERSPACING=\"0\" KERNING=\"0\">";
    if (f.bold) out += "<B>";
    if (f.italic) out += "<I>";
    if (f.underline) out += "<U>";
}

// Closes in the reverse order of openFont so that the elements nest; a tag added to one must be
// added to the other.
void closeFont(std::string& out, const CharFormat& f) {
    if (f.underline) out += "</U>";
    if (f.italic) out += "</I>";
    if (f.bold) out += "</B>";
    out += "</FONT>";
}

}  // namespace

std::string TextContent::toHtml() const {
    std::string out;
    for (const auto& p : paragraphs) {
        out += "<P ALIGN=\"" + alignName(p.align) + "\">";
        // An empty paragraph still writes an empty element, which carries its format; the loop
        // below then skips all its runs.
        if (p.empty()) {
            openFont(out, p.format);
            closeFont(out, p.format);
        }
        for (std::size_t i = 0; i < p.runs.size();) {
            if (p.runs[i].text.empty()) {
                ++i;
                continue;
            }
            const CharFormat& f = p.runs[i].format;
            openFont(out, f);
            // Neighbouring runs of equal format share one element, and empty runs between them
            // don't split it. The first run always matches itself, so i moves on.
            for (; i < p.runs.size() && (p.runs[i].format == f || p.runs[i].text.empty()); ++i) appendRunText(out, p.runs[i].text);
            closeFont(out, f);
        }
        out += "</P>";
    }
    return out;
}

TextContent TextContent::fromPlain(std::string_view text, const CharFormat& format, TextAlign align) {
    TextContent c;
    Paragraph p{align, format, {}};
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) p.runs.push_back({cur, format});
        cur.clear();
        c.paragraphs.push_back(p);
        p.runs.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            // "\r\n" counts as one break, but "\n\r" as two.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            flush();
        } else {
            cur += ch;
        }
    }
    // Runs even when nothing is left over, so "" gives one empty paragraph and "a\n" gives two.
    flush();
    return c;
}

}  // namespace rt
