#pragma once

#include "platform/FontEngine.h"

namespace plat {

// The metrics of IPAGothic without the font file: half-width characters (Latin, digits, half-width
// katakana) advance size / 2 (rounded up), every other character advances size, a line is size high with
// an ascent of 88 %. Rendering gives each visible character a solid box inside its cell, so pictures of
// text can be checked by pixels. Deterministic, for tests and the headless build.
class FixedPitchFont : public FontEngine {
public:
    int measure(std::string_view utf8, int size, bool bold = false) override;
    int ascent(int size) override;
    int lineHeight(int size) override;
    GlyphMask render(std::string_view utf8, int size, bool bold = false) override;

    // The advance of one code point at a size (0 for control and zero-width characters).
    static int advance(char32_t cp, int size);
    static bool halfWidth(char32_t cp);
};

}  // namespace plat
