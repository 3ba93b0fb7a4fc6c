/*
 * Works out text sizes by arithmetic on code points and draws boxes in place of glyphs. measure()
 * and render() decode the text alike and add up the same advance() values, so the boxes fit the
 * measured width. The bold flag changes nothing.
 */
#include "platform/headless/FixedPitchFont.h"

#include <algorithm>
#include <vector>

namespace plat {
namespace {

// Minimal UTF-8 reading; the platform layer sits below the runtime's text helpers.
std::vector<char32_t> codePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        // The mask strips the length bits from the lead byte: E3 81 82 starts as 3, becomes 0xC1
        // and ends as 0x3042.
        char32_t cp = n == 1 ? (c < 0x80 ? c : 0xFFFD) : c & (0x7F >> n);
        bool ok = i + n <= s.size();
        for (std::size_t k = 1; ok && k < n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            ok = (d & 0xC0) == 0x80;
            cp = (cp << 6) | (d & 0x3F);
        }
        // A cut or broken sequence yields one replacement character and skips one byte, so a valid
        // character right after it is still read.
        if (!ok) {
            cp = 0xFFFD;
            n = 1;
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

bool zeroWidth(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           (cp >= 0x0300 && cp <= 0x036F);
}

// Blanks take up their advance but get no box.
bool blank(char32_t cp) { return cp == 0x20 || cp == 0xA0 || cp == 0x3000; }

}  // namespace

bool FixedPitchFont::halfWidth(char32_t cp) { return cp < 0x0370 || (cp >= 0xFF61 && cp <= 0xFF9F); }

// Zero width is tested first because combining marks also lie in the half-width range. Size 15
// gives 8 for half width and 15 for full.
int FixedPitchFont::advance(char32_t cp, int size) {
    if (size <= 0 || zeroWidth(cp)) return 0;
    return halfWidth(cp) ? size / 2 + size % 2 : size;
}

int FixedPitchFont::measure(std::string_view utf8, int size, bool) {
    int w = 0;
    for (char32_t cp : codePoints(utf8)) w += advance(cp, size);
    return w;
}

// Adding 50 rounds to nearest: size 16 gives 1458 / 100 = 14.
int FixedPitchFont::ascent(int size) {
    return static_cast<int>(std::max<long long>(0, (static_cast<long long>(size) * 88 + 50) / 100));
}

int FixedPitchFont::lineHeight(int size) { return std::max(0, size); }

GlyphMask FixedPitchFont::render(std::string_view utf8, int size, bool) {
    GlyphMask mask;
    mask.width = measure(utf8, size);
    mask.height = lineHeight(size);
    mask.alpha.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
    int x = 0;
    // At size 16 the inset is 2, so a half-width cell of 8 holds a box 4 wide and 12 high. Cells
    // no wider than both insets stay empty.
    int inset = std::max(1, size / 8);
    for (char32_t cp : codePoints(utf8)) {
        int adv = advance(cp, size);
        if (!blank(cp) && adv > 2 * inset) {
            for (int yy = inset; yy < mask.height - inset; ++yy)
                for (int xx = x + inset; xx < x + adv - inset; ++xx)
                    mask.alpha[static_cast<std::size_t>(yy) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(xx)] = 255;
        }
        x += adv;
    }
    return mask;
}

}  // namespace plat
