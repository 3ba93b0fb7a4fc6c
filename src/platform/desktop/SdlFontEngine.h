#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/FontEngine.h"

typedef struct _TTF_Font TTF_Font;

namespace plat {

// The game's font through SDL2_ttf. Needs no display. One opened font per size and weight, the
// most recently used few at a time.
class SdlFontEngine : public FontEngine {
public:
    // The font file: $MOFU_FONT when set, else IPAGothic where Debian installs it, else what
    // fontconfig offers for Japanese.
    static std::string locateFont();

    explicit SdlFontEngine(std::string fontPath = locateFont());
    ~SdlFontEngine() override;
    SdlFontEngine(const SdlFontEngine&) = delete;
    SdlFontEngine& operator=(const SdlFontEngine&) = delete;

    // False when the font library or the file could not be opened; measures are then 0.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    const std::string& fontPath() const { return path_; }

    int measure(std::string_view utf8, int size, bool bold = false) override;
    int ascent(int size) override;
    int lineHeight(int size) override;
    GlyphMask render(std::string_view utf8, int size, bool bold = false) override;
    std::size_t openFonts() const { return fonts_.size(); }

    // An open font holds its face's tables and glyphs, a quarter of a megabyte and more: all the game's
    // sizes in two weights would hold twelve. A busy main scene draws about two dozen of them again and
    // again (its counters, hits and banners): with twelve open it reopened fonts eight times a second, with
    // twenty about once in two seconds. Past this many the least recently used is closed, to be opened
    // again (half a millisecond) when a text of its size is drawn.
    static constexpr std::size_t kMaxOpenFonts = 20;

private:
    TTF_Font* font(int size, bool bold);

    std::string path_;
    bool ok_ = false;
    bool ttfStarted_ = false;
    std::string error_;
    struct OpenFont {
        TTF_Font* font = nullptr;
        std::uint64_t used = 0;
    };
    std::map<std::pair<int, bool>, OpenFont> fonts_;
    std::uint64_t uses_ = 0;
    // Widths of single characters by their bytes, size and weight; cleared when it grows this large.
    static constexpr std::size_t kMaxAdvances = 8192;
    std::unordered_map<std::uint64_t, int> advances_;
};

}  // namespace plat
