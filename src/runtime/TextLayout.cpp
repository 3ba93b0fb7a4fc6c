#include "runtime/TextLayout.h"

#include <algorithm>
#include <unordered_map>

#include "platform/FontEngine.h"
#include "runtime/Utf8.h"

namespace rt {
namespace {

constexpr double kGutter = 2;
// A line broken at a word's start is filled to more than this share of its room; after a sentence or a
// clause, to more than half.
constexpr double kWordBreakFill = 2.0 / 3;
constexpr double kClauseBreakFill = 1.0 / 2;

struct Glyph {
    char32_t cp;
    int run;
    double advance;
};

bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Characters of Japanese text, between which a line may break.
bool isWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool noLineStart(char32_t c) {
    static const std::u32string marks =
        U"、。，．・：；？！ー）」』】〕〉》〙〛｝］’”…‥゛゜ゝゞヽヾぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!),.:;?]}";
    return marks.find(c) != std::u32string::npos;
}

bool noLineEnd(char32_t c) {
    static const std::u32string marks = U"（「『【〔〈《〘〚｛［‘“([{";
    return marks.find(c) != std::u32string::npos;
}

bool canBreakBefore(const std::vector<Glyph>& g, std::size_t i) {
    char32_t prev = g[i - 1].cp, cur = g[i].cp;
    if (isBlank(cur)) return false;  // blanks stay with the line before them
    if (isBlank(prev)) return true;
    if (noLineStart(cur) || noLineEnd(prev)) return false;
    return isWide(prev) || isWide(cur);
}

enum class Script { Hiragana, Katakana, Kanji, Mark, Other };

Script scriptOf(char32_t c) {
    if (c >= 0x3041 && c <= 0x309F) return Script::Hiragana;
    if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return Script::Katakana;
    if ((c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF) || c == 0x3005)
        return Script::Kanji;
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20)) return Script::Mark;
    return Script::Other;
}

// Japanese has no blanks between words, but a word seldom ends inside a run of one script: kana and
// kanji of one word, or okurigana and particles after a kanji, stay together. A word starts after a
// blank or a mark (a clause ends there), before a mark, or where kanji, katakana or Latin follow another
// script.
enum class WordStart { No, Word, Clause };

WordStart wordStartAt(const std::vector<Glyph>& g, std::size_t i) {
    if (!canBreakBefore(g, i)) return WordStart::No;
    const Script prev = scriptOf(g[i - 1].cp), cur = scriptOf(g[i].cp);
    if (isBlank(g[i - 1].cp) || prev == Script::Mark) return WordStart::Clause;
    return cur == Script::Mark || (prev != cur && cur != Script::Hiragana) ? WordStart::Word : WordStart::No;
}

class AdvanceCache {
public:
    explicit AdvanceCache(plat::FontEngine& e) : engine_(e) {}
    double get(char32_t cp, const CharFormat& f) {
        std::uint64_t key = (static_cast<std::uint64_t>(cp) << 24) | (static_cast<std::uint64_t>(f.size & 0x7FFFFF) << 1) |
                            (f.bold ? 1u : 0u);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        double a = engine_.measure(utf8::encode(cp), f.size, f.bold);
        cache_.emplace(key, a);
        return a;
    }

private:
    plat::FontEngine& engine_;
    std::unordered_map<std::uint64_t, double> cache_;
};

void emitLine(TextLayoutResult& out, const Paragraph& p, int pIndex, const std::vector<Glyph>& g, std::size_t from,
              std::size_t to, double fieldWidth, plat::FontEngine& engine, double& y) {
    TextLine line;
    line.paragraph = pIndex;
    int maxSize = 0;
    int leading = 0;
    double x = 0;
    double width = 0;
    for (std::size_t i = from; i < to; ++i) {
        const TextRun& run = p.runs[static_cast<std::size_t>(g[i].run)];
        if (line.runs.empty() || line.runs.back().format != run.format) line.runs.push_back({"", run.format, x, 0});
        line.runs.back().text += utf8::encode(g[i].cp);
        line.runs.back().width += g[i].advance;
        x += g[i].advance;
        if (!isBlank(g[i].cp)) width = x;
        maxSize = std::max(maxSize, run.format.size);
        leading = std::max(leading, run.format.leading);
    }
    if (from == to) {
        maxSize = p.format.size;
        leading = p.format.leading;
    }
    line.width = width;
    line.ascent = engine.ascent(maxSize);
    line.height = engine.lineHeight(maxSize) + leading;
    double offset = 0;
    double room = fieldWidth - 2 * kGutter;
    if (p.align == TextAlign::Center) offset = std::max(0.0, (room - width) / 2);
    if (p.align == TextAlign::Right) offset = std::max(0.0, room - width);
    line.x = kGutter + offset;
    for (auto& r : line.runs) r.x += line.x;
    line.y = kGutter + y;
    y += line.height;
    out.textWidth = std::max(out.textWidth, width);
    out.lines.push_back(std::move(line));
}

}  // namespace

std::string TextLine::text() const {
    std::string s;
    for (const auto& r : runs) s += r.text;
    return s;
}

TextLayoutResult layoutText(const TextContent& content, double fieldWidth, bool wordWrap, plat::FontEngine& engine) {
    TextLayoutResult out;
    AdvanceCache advances(engine);
    double room = fieldWidth - 2 * kGutter;
    double y = 0;
    std::vector<Glyph> g;
    for (std::size_t pi = 0; pi < content.paragraphs.size(); ++pi) {
        const Paragraph& p = content.paragraphs[pi];
        g.clear();
        for (std::size_t ri = 0; ri < p.runs.size(); ++ri)
            for (char32_t cp : utf8::decode(p.runs[ri].text))
                g.push_back({cp, static_cast<int>(ri), advances.get(cp, p.runs[ri].format)});
        int idx = static_cast<int>(pi);
        if (g.empty()) {
            emitLine(out, p, idx, g, 0, 0, fieldWidth, engine, y);
            continue;
        }
        std::size_t start = 0;
        while (start < g.size()) {
            std::size_t end = g.size();
            if (wordWrap) {
                double w = 0;
                // The last place a line may break, and the last word's start that keeps the line
                // mostly full (a word longer than that breaks where it must).
                std::size_t lastBreak = 0, lastWord = 0;
                for (std::size_t i = start; i < g.size(); ++i) {
                    if (i > start && canBreakBefore(g, i)) {
                        lastBreak = i;
                        const WordStart word = wordStartAt(g, i);
                        if ((word == WordStart::Clause && w > room * kClauseBreakFill) ||
                            (word == WordStart::Word && w > room * kWordBreakFill))
                            lastWord = i;
                    }
                    if (i > start && !isBlank(g[i].cp) && w + g[i].advance > room) {
                        end = lastWord > start ? lastWord : lastBreak > start ? lastBreak : i;
                        break;
                    }
                    w += g[i].advance;
                }
            }
            emitLine(out, p, idx, g, start, end, fieldWidth, engine, y);
            start = end;
        }
    }
    double height = 0;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        const TextLine& l = out.lines[i];
        height += l.height;
        if (i + 1 == out.lines.size()) {
            // The last line's leading is not part of the text.
            int leading = 0;
            for (const auto& r : l.runs) leading = std::max(leading, r.format.leading);
            if (l.runs.empty()) leading = content.paragraphs[static_cast<std::size_t>(l.paragraph)].format.leading;
            height -= leading;
        }
    }
    out.textHeight = height;
    return out;
}

}  // namespace rt
