#pragma once

#include <string>
#include <vector>

#include "runtime/TextFormat.h"

namespace plat {
class FontEngine;
}

namespace rt {

// One piece of a laid-out line in one format, placed in field coordinates.
struct LineRun {
    std::string text;
    CharFormat format;
    double x = 0;
    double width = 0;
};

struct TextLine {
    double x = 0;        // left edge of the text (after alignment)
    double y = 0;        // top of the line
    double width = 0;    // without trailing blanks
    double height = 0;   // line height plus leading
    double ascent = 0;   // baseline = y + ascent
    int paragraph = 0;
    std::vector<LineRun> runs;
    std::string text() const;
};

// The laid-out text of a field: lines placed inside the 2-pixel gutter of a field `width` wide.
struct TextLayoutResult {
    std::vector<TextLine> lines;
    double textWidth = 0;   // the widest line
    double textHeight = 0;  // the lines' heights together (the last line without its leading)
};

// Breaks paragraphs into lines. With wordWrap, lines break at blanks and between Japanese characters
// (not before closing marks such as 。、」 or small kana, not after opening marks such as 「（), and
// inside a word only when it alone is wider than the field. Japanese text breaks at a word's start (where
// kanji or katakana follow kana) when that leaves the line more than two-thirds full, after a mark when
// more than half full, else between any two characters. Trailing blanks hang past the edge.
TextLayoutResult layoutText(const TextContent& content, double fieldWidth, bool wordWrap, plat::FontEngine& engine);

}  // namespace rt
