#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/FontEngine.h"

typedef struct _TTF_Font TTF_Font;

namespace plat {

// The game's font through SDL2_ttf. Needs no display. One opened font per size and weight.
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

private:
    TTF_Font* font(int size, bool bold);

    std::string path_;
    bool ok_ = false;
    bool ttfStarted_ = false;
    std::string error_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    // Widths of single characters by their bytes, size and weight; cleared when it grows this large.
    static constexpr std::size_t kMaxAdvances = 8192;
    std::unordered_map<std::uint64_t, int> advances_;
};

}  // namespace plat
