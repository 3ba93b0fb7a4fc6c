#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace plat {

// A coverage mask of rendered text: one byte of alpha per pixel, row by row.
struct GlyphMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
};

// Measures and renders text with the game's one font. The same engine serves tests and the window,
// so wrapping and line counts are the same everywhere.
class FontEngine {
public:
    virtual ~FontEngine() = default;
    // Advance width in pixels of UTF-8 text (no line breaks) at a pixel size.
    virtual int measure(std::string_view utf8, int size, bool bold = false) = 0;
    virtual int ascent(int size) = 0;
    virtual int lineHeight(int size) = 0;
    virtual GlyphMask render(std::string_view utf8, int size, bool bold = false) = 0;
};

}  // namespace plat
