#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

enum class TextAlign { Left, Center, Right };

// Sizes and leadings from markup, style sheets or code are held within these, so that no sum of them
// in the layout can overflow.
inline constexpr int MAX_FONT_SIZE = 1000;
inline constexpr int MAX_LEADING = 1000;
int clampFontSize(long long size);  // 1..MAX_FONT_SIZE
int clampLeading(long long leading);  // -MAX_LEADING..MAX_LEADING
// The leading integer of a text (after blanks and a sign), saturated instead of overflowing; 0 when none.
long long parseInteger(const std::string& text);

// A partial character format: unset fields leave the underlying format as it is.
struct TextFormat {
    std::optional<std::string> font;
    std::optional<int> size;
    std::optional<std::uint32_t> color;  // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<TextAlign> align;
    std::optional<int> leading;  // extra pixels below each line

    TextFormat() = default;
    TextFormat(std::string f, int s, std::uint32_t c) : font(std::move(f)), size(s), color(c) {}
    // Fields of `over` win where set.
    TextFormat merged(const TextFormat& over) const;
};

// A complete character format, as each run of laid-out text has it.
struct CharFormat {
    std::string font = "_ゴシック";
    int size = 12;
    std::uint32_t color = 0x000000;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int leading = 0;

    CharFormat with(const TextFormat& f) const;
    TextFormat toTextFormat() const;
    bool operator==(const CharFormat& o) const = default;
};

struct TextRun {
    std::string text;  // UTF-8, no line breaks
    CharFormat format;
    bool operator==(const TextRun& o) const = default;
};

// Text as paragraphs of formatted runs. A line break ("\r", "\n", "<br>", a paragraph) separates
// paragraphs; an empty paragraph keeps its format so an empty line has a height.
struct Paragraph {
    TextAlign align = TextAlign::Left;
    CharFormat format;  // the format at the paragraph's start
    std::vector<TextRun> runs;
    bool empty() const;
    bool operator==(const Paragraph& o) const = default;
};

struct TextContent {
    std::vector<Paragraph> paragraphs;
    bool operator==(const TextContent& o) const = default;

    // Paragraphs joined with "\r", as the phone runtime gives a field's text.
    std::string plainText() const;
    // The field's own markup: each paragraph as <P ALIGN="…"> with every run in a full <FONT FACE SIZE
    // COLOR LETTERSPACING KERNING> element (and <B>, <I>, <U>), text escaped.
    std::string toHtml() const;
    static TextContent fromPlain(std::string_view text, const CharFormat& format, TextAlign align);
};

std::string alignName(TextAlign a);
// "#RRGGBB" (upper case) of a colour.
std::string colorHex(std::uint32_t rgb);
// Parses "#RRGGBB", "#RGB" or "0xRRGGBB".
std::optional<std::uint32_t> parseColor(std::string_view text);

}  // namespace rt
