/*
 * Reads simple CSS into text formats kept by lower-case selector. parseCSS cuts the text into
 * blocks, fills one format from each block's declarations through applyProperty, and merges it
 * into every selector listed before the brace.
 */
#include "runtime/StyleSheet.h"

#include <cctype>
#include <cstdlib>

#include "runtime/AsciiText.h"

namespace rt {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

void applyProperty(TextFormat& f, std::string_view name, std::string_view value) {
    std::string n = asciiLower(trim(name));
    std::string v(trim(value));
    // One pair of matching quotes is dropped, so '"Arial"' becomes 'Arial'. The length check keeps
    // a lone quote from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    std::string lv = asciiLower(v);
    if (n == "color") {
        if (auto c = parseColor(v)) f.color = *c;
    } else if (n == "font-size") {
        const long long size = parseInteger(v);
        // Zero and negative sizes are skipped, so the format keeps the size it had.
        if (size > 0) f.size = clampFontSize(size);
    } else if (n == "font-family") {
        f.font = v;
    } else if (n == "font-weight") {
        f.bold = lv == "bold";
    } else if (n == "font-style") {
        f.italic = lv == "italic";
    } else if (n == "text-decoration") {
        f.underline = lv == "underline";
    } else if (n == "text-align") {
        if (lv == "center") f.align = TextAlign::Center;
        else if (lv == "right") f.align = TextAlign::Right;
        else if (lv == "left") f.align = TextAlign::Left;
    } else if (n == "leading") {
        f.leading = clampLeading(parseInteger(v));
    }
}

}  // namespace

// Replaces the selector's whole format, whereas parseCSS merges into what is there.
void StyleSheet::setStyle(std::string_view selector, const TextFormat& format) {
    styles_[asciiLower(trim(selector))] = format;
}

const TextFormat* StyleSheet::getStyle(std::string_view selector) const {
    // The key is lowered but not trimmed here, so pass the selector without blanks around it.
    auto it = styles_.find(asciiLower(selector));
    return it == styles_.end() ? nullptr : &it->second;
}

void StyleSheet::parseCSS(std::string_view css) {
    std::size_t pos = 0;
    while (pos < css.size()) {
        auto open = css.find('{', pos);
        if (open == std::string_view::npos) break;
        auto close = css.find('}', open);
        // A block without its closing brace runs to the end of the text.
        if (close == std::string_view::npos) close = css.size();
        std::string_view selectors = css.substr(pos, open - pos);
        std::string_view body = css.substr(open + 1, close - open - 1);
        TextFormat f;
        std::size_t b = 0;
        while (b < body.size()) {
            auto semi = body.find(';', b);
            std::string_view decl = body.substr(b, semi == std::string_view::npos ? std::string_view::npos : semi - b);
            auto colon = decl.find(':');
            if (colon != std::string_view::npos) applyProperty(f, decl.substr(0, colon), decl.substr(colon + 1));
            // The last declaration needs no semicolon.
            if (semi == std::string_view::npos) break;
            b = semi + 1;
        }
        std::size_t s = 0;
        while (s <= selectors.size()) {
            auto comma = selectors.find(',', s);
            std::string_view one = trim(selectors.substr(s, comma == std::string_view::npos ? std::string_view::npos : comma - s));
            if (!one.empty()) {
                auto& slot = styles_[asciiLower(one)];
                // A selector met again builds on its earlier format: "p{color:#f00}
                // p{font-size:20}" leaves one entry made from both blocks.
                slot = slot.merged(f);
            }
            if (comma == std::string_view::npos) break;
            s = comma + 1;
        }
        pos = close + 1;
    }
}

}  // namespace rt
