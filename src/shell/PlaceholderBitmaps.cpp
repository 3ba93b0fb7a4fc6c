#include "shell/PlaceholderBitmaps.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <initializer_list>

#include "runtime/BitmapData.h"

namespace mofu {
namespace {

// ---- name rules

// Consumes `prefix` from the front of s.
bool take(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

// Consumes a decimal number of at least `minDigits` digits, written without extra leading zeros
// beyond that width (the form the cache composes).
bool number(std::string_view& s, int& out, std::size_t minDigits = 1) {
    std::size_t n = 0;
    while (n < s.size() && std::isdigit(static_cast<unsigned char>(s[n]))) ++n;
    if (n == 0 || n < minDigits || n > 6) return false;
    if (n > minDigits && s[0] == '0') return false;
    int v = 0;
    for (std::size_t i = 0; i < n; ++i) v = v * 10 + (s[i] - '0');
    s.remove_prefix(n);
    out = v;
    return true;
}

bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

// "<prefix><n>" with n in lo..hi and nothing after.
bool single(std::string_view s, std::string_view prefix, int lo, int hi, std::size_t digits = 1) {
    int n = 0;
    return take(s, prefix) && number(s, n, digits) && s.empty() && in(n, lo, hi);
}

bool unitName(std::string_view s, std::string_view family) {
    // family + key(3) + "_" + walk | "_born_" + hatch | "_battle_" + attack
    int key = 0, v = 0;
    if (!take(s, family) || !number(s, key, 3) || !in(key, 1, 999)) return false;
    const bool enemy = family == "enemy";
    if (take(s, "_born_")) return !enemy && number(s, v) && s.empty() && in(v, 1, 6);
    if (take(s, "_battle_")) return number(s, v) && s.empty() && in(v, 1, enemy ? 20 : 1);
    if (take(s, "_")) return number(s, v) && s.empty() && in(v, 1, enemy ? 4 : 2);
    return false;
}

bool buildName(std::string_view s) {
    int town = 0, pic = 0, v = 0;
    if (!take(s, "map_town") || !number(s, town, 3) || !take(s, "_build") || !number(s, pic, 3) || !take(s, "_") ||
        !number(s, v) || !s.empty() || v != 1)
        return false;
    if ((town == 999 && pic == 999) || (town == 998 && pic == 998)) return true;
    if (!in(town, 1, 10)) return false;
    for (int p : {1, 2, 3, 101, 102, 103, 201})
        if (pic == p) return true;
    return false;
}

bool mapName(std::string_view s, std::string_view prefix) {
    int town = 0, area = 0;
    return take(s, prefix) && number(s, town, 3) && take(s, "_") && number(s, area) && s.empty() && in(town, 1, 10) &&
           in(area, 1, 80);
}

// The families that the bitmap cache composes; a name of one of them is packaged only within range.
// Returns true when the name belongs to a family, with `packaged` telling the answer.
bool family(std::string_view s, bool& packaged) {
    auto is = [&](bool v) {
        packaged = v;
        return true;
    };
    if (s.starts_with("enemy_fire_")) return is(single(s, "enemy_fire_", 0, 2));
    if (s.starts_with("enemy")) return is(unitName(s, "enemy"));
    if (s.starts_with("mofu")) return is(unitName(s, "mofu"));
    if (s.starts_with("map_town")) return is(buildName(s));
    if (s.starts_with("map_base_")) return is(single(s, "map_base_", 1, 10, 3));
    if (s.starts_with("map_edge_")) {
        std::string_view r = s;
        int town = 0, v = 0;
        return is(take(r, "map_edge_") && number(r, town, 3) && take(r, "_") && number(r, v) && r.empty() &&
                  in(town, 1, 10) && in(v, 1, 2));
    }
    if (s.starts_with("maphome")) return is(mapName(s, "maphome"));
    if (s.starts_with("map") && s.size() > 3 && std::isdigit(static_cast<unsigned char>(s[3])))
        return is(mapName(s, "map"));
    if (s.starts_with("skill_cutin_")) {
        std::string_view r = s;
        int skill = 0, layer = 0;
        return is(take(r, "skill_cutin_") && number(r, skill) && take(r, "_") && number(r, layer) && r.empty() &&
                  in(skill, 1, 5) && in(layer, 1, 3));
    }
    if (s.starts_with("skill_icon_")) return is(single(s, "skill_icon_", 1, 5));
    if (s.starts_with("skill_badge_")) return is(single(s, "skill_badge_", 1, 40));
    if (s.starts_with("kaiwa_icon_")) return is(single(s, "kaiwa_icon_", 1, 999, 3));
    if (s.starts_with("kaiwa_")) return is(single(s, "kaiwa_", 1, 99));
    for (std::string_view digits : {"red_number_", "white_number_", "rank_number_", "yellow_number_", "kyouka_number_"})
        if (s.starts_with(digits)) return is(single(s, digits, 0, 9));
    if (s.starts_with("red_text_")) return is(single(s, "red_text_", 0, 25));
    if (s == "white_dot" || s == "red_dot") return is(true);
    if (s.starts_with("news_pic_")) return is(single(s, "news_pic_", 1, 99));
    if (s.starts_with("still_")) return is(single(s, "still_", 1, 99, 2));
    if (s.starts_with("zisseki_icon_dairy_")) return is(single(s, "zisseki_icon_dairy_", 1, 99, 2));
    if (s.starts_with("zisseki_icon_")) return is(single(s, "zisseki_icon_", 1, 99, 2));
    if (s.starts_with("share_pic_")) return is(single(s, "share_pic_", 1, 8, 2));
    return false;
}

// ---- drawing

struct Size {
    int w, h;
};

Size sizeFor(std::string_view s) {
    if (s.starts_with("enemy_fire_")) return {180, 180};
    if (s.starts_with("mofu") || s.starts_with("enemy")) return {140, 140};
    if (s.starts_with("map_town")) return {220, 220};
    if (s.starts_with("map_base_")) return {640, 160};
    if (s.starts_with("map_edge_")) return {640, 40};
    if (s.starts_with("skill_cutin_")) return {640, 280};
    if (s.starts_with("skill_icon_") || s.starts_with("skill_badge_")) return {96, 96};
    if (s.starts_with("kaiwa_icon_")) return {160, 160};
    if (s.ends_with("_dot")) return {10, 10};
    if (s.find("_number_") != std::string_view::npos || s.starts_with("red_text_")) return {22, 30};
    if (s.starts_with("main_icon_") || s.starts_with("main_gacha_item_")) return {48, 48};
    if (s.starts_with("zisseki_icon_")) return {72, 72};
    if (s.starts_with("news_pic_")) return {420, 300};
    if (s.starts_with("still_")) return {640, 880};
    if (s.starts_with("share_pic_")) return {600, 600};
    if (s == "scrollDummyBmp") return {4, 4};
    return {120, 120};
}

std::uint32_t hashName(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// A 3 x 5 pixel font for the characters asset names use.
const char* glyph(char c) {
    static const std::array<const char*, 26> letters = {
        "010101111101101", "110101110101110", "011100100100011", "110101101101110", "111100110100111",
        "111100110100100", "011100101101011", "101101111101101", "111010010010111", "001001001101010",
        "101101110101101", "100100100100111", "101111111101101", "110101101101101", "010101101101010",
        "110101110100100", "010101101110011", "110101110101101", "011100010001110", "111010010010010",
        "101101101101111", "101101101101010", "101101111111101", "101101010101101", "101101010010010",
        "111001010100111"};
    static const std::array<const char*, 10> digits = {
        "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
        "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};
    if (c >= 'a' && c <= 'z') return letters[c - 'a'];
    if (c >= 'A' && c <= 'Z') return letters[c - 'A'];
    if (c >= '0' && c <= '9') return digits[c - '0'];
    if (c == '_') return "000000000000111";
    return "000000000000000";
}

void drawText(rt::BitmapData& bmp, std::string_view text, int x0, int y0, int scale, std::uint32_t argb) {
    int x = x0;
    for (char c : text) {
        const char* g = glyph(c);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (g[row * 3 + col] == '1')
                    bmp.fillRect({static_cast<double>(x + col * scale), static_cast<double>(y0 + row * scale),
                                  static_cast<double>(scale), static_cast<double>(scale)},
                                 argb);
        x += 4 * scale;
    }
}

}  // namespace

bool PlaceholderBitmaps::isPackaged(std::string_view name) {
    if (name.empty()) return false;
    bool packaged = false;
    if (family(name, packaged)) return packaged;
    return true;
}

std::shared_ptr<rt::BitmapData> PlaceholderBitmaps::make(const std::string& name) {
    const Size size = sizeFor(name);
    if (name == "scrollDummyBmp") return std::make_shared<rt::BitmapData>(size.w, size.h, true, 0x00FFFFFF);
    const std::uint32_t h = hashName(name);
    const std::uint32_t r = 0x60 + (h & 0x7F), g = 0x60 + ((h >> 8) & 0x7F), b = 0x60 + ((h >> 16) & 0x7F);
    const std::uint32_t fill = 0xFF000000u | (r << 16) | (g << 8) | b;
    auto bmp = std::make_shared<rt::BitmapData>(size.w, size.h, true, fill);
    const std::uint32_t ink = 0xFF202020u;
    const double w = size.w, ht = size.h;
    if (size.w >= 6 && size.h >= 6) {
        bmp->fillRect({0, 0, w, 2}, ink);
        bmp->fillRect({0, ht - 2, w, 2}, ink);
        bmp->fillRect({0, 0, 2, ht}, ink);
        bmp->fillRect({w - 2, 0, 2, ht}, ink);
    }
    // Small glyph pictures show their last part (the digit or letter number); the rest their whole name.
    std::string_view label = name;
    if (size.w < 60) {
        const auto cut = label.rfind('_');
        if (cut != std::string_view::npos) label = label.substr(cut + 1);
    }
    // Unit letters are numbered from A = 0: they show their letter.
    std::string letter;
    if (name.starts_with("red_text_") && !label.empty() && std::isdigit(static_cast<unsigned char>(label[0]))) {
        letter = std::string(1, static_cast<char>('A' + std::clamp(std::stoi(std::string(label)), 0, 25)));
        label = letter;
    }
    const int room = std::max(1, size.w - 8);
    const int scale = std::clamp(room / std::max<int>(1, static_cast<int>(label.size()) * 4), 1, 4);
    const int textW = static_cast<int>(label.size()) * 4 * scale;
    const int x0 = std::max(4, (size.w - textW) / 2);
    const int y0 = std::max(0, (size.h - 5 * scale) / 2);
    drawText(*bmp, label, x0, y0, scale, ink);
    return bmp;
}

rt::SymbolLibrary::BitmapProvider PlaceholderBitmaps::provider() {
    return [](const std::string& name) -> std::shared_ptr<rt::BitmapData> {
        if (!isPackaged(name)) return nullptr;
        return make(name);
    };
}

void PlaceholderBitmaps::install(rt::SymbolLibrary& library) { library.setBitmapProvider(provider()); }

}  // namespace mofu
