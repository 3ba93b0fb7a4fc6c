/*
 * Reads markup in one pass from left to right and builds paragraphs of formatted runs. parseHtml
 * collects characters in a buffer and hands them to Builder before each tag or line break takes
 * effect, so text gets the format in force where it stood. Builder keeps a stack with one frame
 * per open element, each a full copy of the format with that element's changes, so closing an
 * element just pops back to the earlier format. The break after a paragraph stays pending until
 * more content comes, so the last one leaves no empty paragraph behind.
 */
#include "runtime/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

#include "runtime/AsciiText.h"
#include "runtime/StyleSheet.h"
#include "runtime/Utf8.h"

namespace rt {
namespace {

struct Tag {
    std::string name;  // lower case, without "/"
    bool closing = false;
    bool selfClosing = false;
    std::map<std::string, std::string> attrs;  // lower-case names
};

// The cast is needed because isalnum is undefined for negative char values, which UTF-8 bytes can
// be.
bool nameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':'; }

// Reads a tag starting at html[pos] == '<'. Returns the position after '>' or npos when this is no tag.
std::size_t readTag(std::string_view html, std::size_t pos, Tag& tag) {
    std::size_t i = pos + 1;
    if (i < html.size() && html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    std::size_t start = i;
    while (i < html.size() && nameChar(html[i])) ++i;
    // A name must start with a letter, so "<3" stays text.
    if (i == start || !std::isalpha(static_cast<unsigned char>(html[start]))) return std::string_view::npos;
    tag.name = asciiLower(html.substr(start, i - start));
    while (i < html.size()) {
        while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
        if (i >= html.size()) return std::string_view::npos;
        if (html[i] == '>') return i + 1;
        // A slash anywhere else fails as an attribute name, so "<br / >" is no tag.
        if (html[i] == '/' && i + 1 < html.size() && html[i + 1] == '>') {
            tag.selfClosing = true;
            return i + 2;
        }
        std::size_t an = i;
        while (i < html.size() && nameChar(html[i])) ++i;
        if (i == an) return std::string_view::npos;
        std::string name = asciiLower(html.substr(an, i - an));
        while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
        std::string value;
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                char q = html[i++];
                auto end = html.find(q, i);
                // A quoted value may contain ">", so without its closing quote the tag has no
                // certain end and is refused.
                if (end == std::string_view::npos) return std::string_view::npos;
                value = std::string(html.substr(i, end - i));
                i = end + 1;
            } else {
                // An unquoted value runs to a space or ">", slash included: in <font size=5/> the
                // value is "5/" and the tag is not self-closing.
                std::size_t vs = i;
                while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '>') ++i;
                value = std::string(html.substr(vs, i - vs));
            }
        }
        // An attribute without "=" gets an empty value, and a repeated one overwrites the earlier.
        tag.attrs[name] = value;
    }
    return std::string_view::npos;
}

// Decodes an entity at html[pos] == '&'; returns bytes used (0 when it is no entity).
std::size_t readEntity(std::string_view html, std::size_t pos, std::string& out) {
    // An entity is short: looking further for its ';' would make a run of '&' quadratic.
    auto semi = html.substr(pos, 11).find(';');
    if (semi == std::string_view::npos) return 0;
    // The search counted from pos. For "&#65;" at position 10, semi goes from 4 to 14, the body is
    // "#65" and 5 bytes are used.
    semi += pos;
    std::string_view body = html.substr(pos + 1, semi - pos - 1);
    static const std::map<std::string, std::string, std::less<>> named = {
        {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
    if (auto it = named.find(asciiLower(body)); it != named.end()) {
        out += it->second;
        return semi - pos + 1;
    }
    if (body.size() >= 2 && body[0] == '#') {
        bool hex = body[1] == 'x' || body[1] == 'X';
        std::string digits(body.substr(hex ? 2 : 1));
        if (digits.empty()) return 0;
        char* end = nullptr;
        unsigned long v = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        // Refuses trailing characters that are not digits, zero, and values beyond Unicode. A
        // number too large for strtoul comes back as its maximum and fails the range test too.
        if (*end != '\0' || v == 0 || v > 0x10FFFF) return 0;
        out += utf8::encode(static_cast<char32_t>(v));
        return semi - pos + 1;
    }
    return 0;
}

class Builder {
public:
    Builder(const CharFormat& base, TextAlign align, const StyleSheet* styles) : styles_(styles) {
        // This unnamed bottom frame is never popped, so stack_.back() is valid throughout; the
        // first paragraph likewise always exists.
        stack_.push_back({"", base, align});
        content_.paragraphs.push_back({align, base, {}});
    }

    void text(std::string_view s) {
        // An empty flush must not trigger a pending break.
        if (s.empty()) return;
        breakIfPending();
        auto& runs = content_.paragraphs.back().runs;
        const CharFormat& f = stack_.back().format;
        // Text split by a tag that changes nothing joins the run before it.
        if (!runs.empty() && runs.back().format == f)
            runs.back().text += s;
        else
            runs.push_back({std::string(s), f});
    }

    void lineBreak() {
        // An explicit break uses up the pending one, so "</p><br>" starts one new paragraph, not
        // two.
        pendingBreak_ = false;
        Frame& top = stack_.back();
        content_.paragraphs.push_back({top.align, top.format, {}});
    }

    void open(const Tag& tag) {
        Frame f = stack_.back();
        f.name = tag.name;
        if (tag.name == "p") {
            // A <p> at the very start reuses the empty first paragraph. After an earlier </p> the
            // break is already pending, so "<p></p><p>x" keeps its empty first paragraph.
            if (!content_.paragraphs.back().empty()) pendingBreak_ = true;
            breakIfPending();
        }
        // Later steps win: the style for the tag, then the one for its class, then the tag's own
        // attributes.
        applyStyle(f, tag.name);
        if (auto it = tag.attrs.find("class"); it != tag.attrs.end()) applyStyle(f, "." + it->second);
        if (tag.name == "font") {
            if (auto it = tag.attrs.find("color"); it != tag.attrs.end())
                if (auto c = parseColor(it->second)) f.format.color = *c;
            if (auto it = tag.attrs.find("size"); it != tag.attrs.end()) applySize(f.format, it->second);
            if (auto it = tag.attrs.find("face"); it != tag.attrs.end()) f.format.font = it->second;
        } else if (tag.name == "b") {
            f.format.bold = true;
        } else if (tag.name == "i") {
            f.format.italic = true;
        } else if (tag.name == "u") {
            f.format.underline = true;
        } else if (tag.name == "textformat") {
            if (auto it = tag.attrs.find("leading"); it != tag.attrs.end()) f.format.leading = clampLeading(parseInteger(it->second));
        }
        if (tag.name == "p") {
            if (auto it = tag.attrs.find("align"); it != tag.attrs.end()) {
                std::string a = asciiLower(it->second);
                f.align = a == "center" ? TextAlign::Center : a == "right" ? TextAlign::Right : TextAlign::Left;
            }
            // A paragraph made by the break above took the enclosing element's alignment and
            // format; it now gets those of this <p>.
            Paragraph& p = content_.paragraphs.back();
            p.align = f.align;
            if (p.empty()) p.format = f.format;
        }
        // No closing tag will come, so the frame is dropped. openCount_ and stack_ must change
        // together, here and in close().
        if (tag.selfClosing) return;
        ++openCount_[f.name];
        stack_.push_back(std::move(f));
    }

    void close(const Tag& tag) {
        // Pops to the nearest open element of that name; a stray closing tag is ignored. The count of
        // open elements per name keeps a run of stray tags from scanning the whole stack each time.
        auto open = openCount_.find(tag.name);
        if (open == openCount_.end() || open->second == 0) return;
        while (stack_.size() > 1) {
            const bool found = stack_.back().name == tag.name;
            // Elements left open inside are popped and counted down too. In "<b><i>x</b>y</i>" the
            // </b> removes both, y is plain, and </i> finds a count of zero.
            --openCount_[stack_.back().name];
            stack_.pop_back();
            if (found) break;
        }
        if (tag.name == "p") pendingBreak_ = true;
    }

    // Moves the result out, so the builder is finished after this call.
    TextContent take() { return std::move(content_); }

private:
    struct Frame {
        std::string name;
        CharFormat format;
        TextAlign align;
    };

    void breakIfPending() {
        if (pendingBreak_) lineBreak();
    }

    void applyStyle(Frame& f, const std::string& selector) {
        if (!styles_) return;
        if (const TextFormat* s = styles_->getStyle(selector)) {
            f.format = f.format.with(*s);
            if (s->align) f.align = *s->align;
        }
    }

    static void applySize(CharFormat& f, const std::string& v) {
        if (v.empty()) return;
        long long n = parseInteger(v);
        // Relative to the size in effect; a saturated value stays far from overflowing the sum.
        if (v[0] == '+' || v[0] == '-') n = std::clamp<long long>(n, -MAX_FONT_SIZE, MAX_FONT_SIZE) + f.size;
        // From size 12, "+2" gives 14, while "-12" gives 0 and leaves the size as it was.
        if (n > 0) f.size = clampFontSize(n);
    }

    const StyleSheet* styles_;
    std::vector<Frame> stack_;
    std::map<std::string, std::size_t, std::less<>> openCount_;
    TextContent content_;
    bool pendingBreak_ = false;
};

}  // namespace

TextContent parseHtml(std::string_view html, const CharFormat& base, TextAlign baseAlign, const StyleSheet* styles) {
    Builder b(base, baseAlign, styles);
    std::string text;
    auto flushText = [&] {
        b.text(text);
        text.clear();
    };
    // Every branch must move i forward, or the loop would not end.
    for (std::size_t i = 0; i < html.size();) {
        char c = html[i];
        if (c == '<') {
            if (html.compare(i, 4, "<!--") == 0) {
                auto end = html.find("-->", i + 4);
                // A comment that is never closed swallows the rest of the markup.
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            Tag tag;
            std::size_t next = readTag(html, i, tag);
            if (next == std::string_view::npos) {
                // Only the "<" becomes text; scanning goes on at the next character, so markup
                // after it is still found.
                text += c;
                ++i;
                continue;
            }
            flushText();
            if (tag.name == "br") {
                if (!tag.closing) b.lineBreak();
            } else if (tag.closing) {
                b.close(tag);
            } else {
                b.open(tag);
            }
            i = next;
        } else if (c == '&') {
            std::size_t used = readEntity(html, i, text);
            if (used == 0) {
                text += c;
                ++i;
            } else {
                i += used;
            }
        } else if (c == '\r' || c == '\n') {
            flushText();
            b.lineBreak();
            // A carriage return with its line feed is one break.
            i += (c == '\r' && i + 1 < html.size() && html[i + 1] == '\n') ? 2 : 1;
        } else {
            // Copying single bytes keeps UTF-8 intact, since no byte of a longer sequence equals
            // an ASCII mark.
            text += c;
            ++i;
        }
    }
    flushText();
    return b.take();
}

// Apostrophes stay as they are, so an attribute value built with this must stand in double quotes.
void appendEscapedHtml(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
}

std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendEscapedHtml(out, text);
    return out;
}

}  // namespace rt
