/*
 * Paints a picture in code for each bitmap the symbol library asks for by name. The provider
 * checks the name first: one that belongs to a known family but lies outside its range gets null,
 * while a name of no family is accepted. The name alone then fixes the size, and a painter is
 * stored that runs later, when the pixels are wanted. It picks a drawing routine by prefix, reads
 * the numbers out of the name and mostly draws in a fixed design space scaled to that size. No
 * changing state is kept between pictures, so a name gives the same picture each time.
 */
#include "shell/PlaceholderBitmaps.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "runtime/BitmapData.h"
#include "runtime/render/Canvas.h"

namespace mofu {
namespace {

// ---- name rules

// Consumes `prefix` from the front of s.
bool take(std::string_view& s, std::string_view prefix) {
    // On a mismatch s is left as it was, so callers can try one prefix after another on the same
    // view. A text shorter than the prefix simply fails the comparison.
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

// Consumes a decimal number of at least `minDigits` digits, written without extra leading zeros
// beyond that width (the form the cache composes).
bool number(std::string_view& s, int& out, std::size_t minDigits = 1) {
    // With minDigits 3, "007" and "120" pass, "12" is too short and "0012" has a zero too many.
    // The limit of six digits keeps the sum below within int. On failure neither s nor out is
    // changed.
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
    // The digits argument is the padded width: "map_base_010" passes with width 3, and
    // "map_base_10" does not. The s.empty() test refuses anything after the number.
    int n = 0;
    return take(s, prefix) && number(s, n, digits) && s.empty() && in(n, lo, hi);
}

bool unitName(std::string_view s, std::string_view family) {
    // family + key(3) + "_" + walk | "_born_" + hatch | "_battle_" + attack
    int key = 0, v = 0;
    // The key must be padded to three digits, so "enemy012_3" passes here and "enemy12_3" does
    // not. A key of four digits can be read but then fails the range.
    if (!take(s, family) || !number(s, key, 3) || !in(key, 1, 999)) return false;
    const bool enemy = family == "enemy";
    // The longer separators are tried before the bare "_". That one would also match the start of
    // "_born_1", and the number would then fail on the letter b. Enemies have no "_born_"
    // pictures, but walk through four frames and attack through twenty, against two and one for
    // the other family.
    if (take(s, "_born_")) return !enemy && number(s, v) && s.empty() && in(v, 1, 6);
    if (take(s, "_battle_")) return number(s, v) && s.empty() && in(v, 1, enemy ? 20 : 1);
    if (take(s, "_")) return number(s, v) && s.empty() && in(v, 1, enemy ? 4 : 2);
    return false;
}

bool buildName(std::string_view s) {
    int town = 0, pic = 0, v = 0;
    // The whole pattern has to match, as in "map_town003_build101_1", and the last number can only
    // be 1. The checks that follow judge just the two numbers.
    if (!take(s, "map_town") || !number(s, town, 3) || !take(s, "_build") || !number(s, pic, 3) || !take(s, "_") ||
        !number(s, v) || !s.empty() || v != 1)
        return false;
    // These two towns exist only with the picture of the same number; "map_town998_build999_1"
    // falls through and is refused by the town range.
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
    // Lets a branch store its verdict and report "belongs to a family" in one expression. A false
    // return from the function itself means that no family claimed the name, and then packaged is
    // not written.
    auto is = [&](bool v) {
        packaged = v;
        return true;
    };
    // Order matters in this chain, because the first matching prefix decides. "enemy_fire_1" must
    // be caught here, since the plain enemy rule would look for a key after "enemy" and refuse it.
    // The same holds for "kaiwa_icon_" before "kaiwa_" and "zisseki_icon_dairy_" before
    // "zisseki_icon_".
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
    // A digit must follow directly, so names such as "map_something" are not claimed by the tile
    // rule and count as having no family.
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

// Leading digits of s as a number (0 when none).
int leadingNumber(std::string_view s) {
    // Unlike number above, this accepts any padding and does not report failure: "012_battle_3"
    // gives 12 and "x" gives 0. Reading stops after six digits, which rules out overflow.
    int v = 0;
    for (std::size_t i = 0; i < s.size() && i < 6 && std::isdigit(static_cast<unsigned char>(s[i])); ++i) v = v * 10 + (s[i] - '0');
    return v;
}

// 0 plain, 1 mid-boss, 2 a town's last boss; in the layout of the packaged enemy table (eleven
// people a town from town 2, ten in town 1).
int bossType(int key) {
    if (key == 10) return 2;
    if (key == 8 || key == 9) return 1;
    if (key < 11 || key > 109) return 0;
    // Position within a group of eleven, counted from key 11. Key 21 gives 10, a last boss; keys
    // 18 to 20 give 7 to 9, mid-bosses; key 109 gives 98 % 11 = 10, a last boss again. Keys above
    // 109 count as plain.
    const int i = (key - 11) % 11;
    return i == 10 ? 2 : (i >= 7 ? 1 : 0);
}

struct Size {
    int w, h;
};

// The pixel size has to be known without painting, because make hands it over before anything is
// drawn, and the painter then receives the same value. As in family, a longer prefix must be
// tested before a shorter one that covers it. Names that match nothing here, among them the small
// map tiles and the plain "kaiwa_" portraits, get 120 by 120.
Size sizeFor(std::string_view s) {
    if (s.starts_with("enemy_fire_")) return {180, 180};
    if (s.starts_with("enemy")) {
        // Bosses stand taller than their people.
        const int boss = bossType(leadingNumber(s.substr(5)));
        return boss == 2 ? Size{200, 200} : boss == 1 ? Size{170, 170} : Size{140, 140};
    }
    if (s.starts_with("mofu")) return {140, 140};
    if (s.starts_with("map_town")) return {640, 520};  // the size the field shows it at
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
    // The app wall's pictures: a background taller than the tallest wall, a close button, a title line.
    if (s == "JishaHaikei") return {720, 1280};
    if (s == "JishaCloseBtn") return {80, 80};
    if (s == "JishaTitle") return {400, 64};
    return {120, 120};
}

std::uint32_t hashName(std::string_view s) {
    std::uint32_t h = 2166136261u;
    // Depends on nothing but the bytes of the name, and the unsigned product wraps at 32 bits by
    // definition. A name therefore keeps its colour and symbol from run to run, which std::hash
    // does not promise.
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// A stroke font for the digits and unit letters, on a grid 4 wide and 6 high: polylines split by '|'.
std::string_view strokesOf(char c) {
    // Points are "x,y" pairs separated by single spaces, with y growing downwards. The "1" reads
    // as a flag and stem from 1,1 over 2,0 to 2,6, then after the bar a foot from 1,6 to 3,6.
    // drawGlyph feeds each half of a pair to std::stof, which throws on text that is no number, so
    // an entry must hold plain numbers only.
    static const std::array<std::string_view, 10> digits = {
        "0,1 1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1",
        "1,1 2,0 2,6|1,6 3,6",
        "0,1 1,0 3,0 4,1 4,2 0,6 4,6",
        "0,0 4,0 2,2.5 3,2.5 4,3.5 4,5 3,6 1,6 0,5",
        "3,6 3,0 0,4 4,4",
        "4,0 0,0 0,2.5 3,2.5 4,3.5 4,5 3,6 0,6",
        "3.5,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.5 3,2.5 0,2.5",
        "0,0 4,0 1.5,6",
        "1,3 0,2 0,1 1,0 3,0 4,1 4,2 3,3 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3",
        "4,3.5 1,3.5 0,2.5 0,1 1,0 3,0 4,1 4,5 3,6 0.5,6"};
    static const std::array<std::string_view, 26> letters = {
        "0,6 2,0 4,6|0.7,4 3.3,4",
        "0,0 0,6 3,6 4,5 4,4 3,3 0,3|0,0 3,0 4,1 4,2 3,3",
        "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5",
        "0,0 0,6 2.5,6 4,4.5 4,1.5 2.5,0 0,0",
        "4,0 0,0 0,6 4,6|0,3 3,3",
        "4,0 0,0 0,6|0,3 3,3",
        "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.5 2.5,3.5",
        "0,0 0,6|4,0 4,6|0,3 4,3",
        "1,0 3,0|2,0 2,6|1,6 3,6",
        "1,0 4,0|3,0 3,5 2,6 1,6 0,5",
        "0,0 0,6|4,0 0,3.5|1.3,2.7 4,6",
        "0,0 0,6 4,6",
        "0,6 0,0 2,3.5 4,0 4,6",
        "0,6 0,0 4,6 4,0",
        "0,1 1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1",
        "0,6 0,0 3,0 4,1 4,2 3,3 0,3",
        "0,1 1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1|2.5,4.5 4,6",
        "0,6 0,0 3,0 4,1 4,2 3,3 0,3|2,3 4,6",
        "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5",
        "0,0 4,0|2,0 2,6",
        "0,0 0,5 1,6 3,6 4,5 4,0",
        "0,0 2,6 4,0",
        "0,0 1,6 2,2.5 3,6 4,0",
        "0,0 4,6|4,0 0,6",
        "0,0 2,3 4,0|2,3 2,6",
        "0,0 4,0 0,6 4,6"};
    // The views point into string literals, so the result stays valid after the call. Characters
    // other than 0-9 and A-Z, small letters included, return an empty view, which draws nothing.
    if (c >= '0' && c <= '9') return digits[static_cast<std::size_t>(c - '0')];
    if (c >= 'A' && c <= 'Z') return letters[static_cast<std::size_t>(c - 'A')];
    return {};
}


using Rgb = std::uint32_t;

// The hue is in turns, not degrees, and its whole part is dropped first, so callers may pass hue +
// 0.5 for the opposite colour without wrapping it.
Rgb hsv(double h, double s, double v) {
    h = (h - std::floor(h)) * 6;
    // The sixth of the wheel decides which channel is full, which is lowest and which is on its
    // way. For a hue of 0.5 at full saturation and value, h is 3 and f is 0, so red is p = 0 while
    // green and blue are 1: 0x00FFFF. The remainder keeps the index in 0..5 even if h rounds up to
    // 6.
    const int i = static_cast<int>(h) % 6;
    const double f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (i) {
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        case 5: r = v, g = p, b = q; break;
        default: break;
    }
    auto ch = [](double c) { return static_cast<Rgb>(std::clamp(c, 0.0, 1.0) * 255 + 0.5); };
    return (ch(r) << 16) | (ch(g) << 8) | ch(b);
}

// Neighbouring kinds land far apart on the colour wheel.
double hueOf(int key) { return std::fmod(key * 0.618034 + 0.13, 1.0); }

// Works on each channel apart: t of 0 gives a, 1 gives b, and 0.5 between black and white gives
// 0x808080. Keep t within 0..1, because a channel that leaves 0..255 would spill into its
// neighbour when shifted back.
Rgb mix(Rgb a, Rgb b, double t) {
    auto ch = [&](int shift) {
        const double x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        return static_cast<Rgb>(x + (y - x) * t + 0.5) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}
Rgb darker(Rgb c, double t = 0.45) { return mix(c, 0x000000, t); }
Rgb lighter(Rgb c, double t = 0.5) { return mix(c, 0xFFFFFF, t); }

constexpr Rgb kInk = 0x4A3220, kEye = 0x3A2A1A, kBeak = 0xF08A24, kComb = 0xE8403A, kSkin = 0xF6D2B0,
              kWood = 0x8A5A2B, kGlass = 0xBFE3F5, kGold = 0xFFC93C, kWhite = 0xFFFFFF, kLeaf = 0x6AB84E;

rt::Path poly(std::initializer_list<float> xy) {
    rt::Path p;
    const float* v = xy.begin();
    // Takes the numbers two at a time as x and y; an odd number at the end is ignored. The outline
    // is closed here, so callers do not repeat the first point.
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        if (i == 0) p.moveTo(v[i], v[i + 1]);
        else p.lineTo(v[i], v[i + 1]);
    }
    return p.close();
}
rt::Path segment(float x0, float y0, float x1, float y1) {
    rt::Path p;
    p.moveTo(x0, y0).lineTo(x1, y1);
    return p;
}
rt::Path box(float x, float y, float w, float h, float r = 0) {
    rt::Path p;
    return r > 0 ? p.roundRect(x, y, w, h, r, r) : p.rect(x, y, w, h);
}
rt::Path oval(float cx, float cy, float rx, float ry) {
    rt::Path p;
    return p.ellipse(cx, cy, rx, ry);
}
rt::Path disc(float cx, float cy, float r) { return oval(cx, cy, r, r); }
// A star of n points, its first point straight up.
rt::Path star(float cx, float cy, float outer, float inner, int n = 5) {
    rt::Path p;
    for (int i = 0; i < 2 * n; ++i) {
        // The 2n corners lie pi / n apart, even ones on the outer radius and odd ones on the
        // inner. Starting a quarter turn back puts the first at the top, as y grows downwards.
        // With n 5 the step is 36 degrees.
        const float a = static_cast<float>(i) * 3.14159265f / static_cast<float>(n) - 1.5707963f;
        const float r = i % 2 ? inner : outer;
        if (i == 0) p.moveTo(cx + r * std::cos(a), cy + r * std::sin(a));
        else p.lineTo(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return p.close();
}

// A picture painted with the runtime's anti-aliased rasteriser on a transparent ground.
class Sketch {
public:
    Sketch(int w, int h) : surface_(w, h), canvas_(surface_) {}

    rt::Canvas& canvas() { return canvas_; }
    void fill(const rt::Path& p, Rgb c, float alpha = 1) { canvas_.fillPath(p, rt::Rgba::fromRgb(c, alpha)); }
    void stroke(const rt::Path& p, float width, Rgb c, float alpha = 1) {
        rt::StrokeStyle s;
        s.width = width;
        canvas_.strokePath(p, s, rt::Rgba::fromRgb(c, alpha));
    }
    // A filled shape outlined in ink, the look of every piece of this art.
    void shape(const rt::Path& p, Rgb c, Rgb ink = kInk, float inkWidth = 3) {
        // The ink goes on after the fill so that the colour does not cover it. A width of 0 or
        // less leaves the outline out.
        fill(p, c);
        if (inkWidth > 0) stroke(p, inkWidth, ink);
    }
    void line(float x0, float y0, float x1, float y1, float width, Rgb c, float alpha = 1) {
        stroke(segment(x0, y0, x1, y1), width, c, alpha);
    }
    // Horizontal bands from `top` colour to `bottom`, a cheap gradient.
    void bands(float x, float y, float w, float h, Rgb top, Rgb bottom, int steps = 12) {
        // Each band is one unit taller than its share, so no seam shows between neighbours; the
        // next band paints over the excess, and the last one reaches one unit past the bottom. The
        // first band has exactly the top colour and the last the bottom colour. The max avoids
        // dividing by zero when there is a single step.
        for (int i = 0; i < steps; ++i)
            fill(box(x, y + h * static_cast<float>(i) / static_cast<float>(steps), w, h / static_cast<float>(steps) + 1),
                 mix(top, bottom, static_cast<double>(i) / std::max(1, steps - 1)));
    }

    // Moves the pixels out, so it has to be the last call on a Sketch; the picture painters end
    // with it.
    rt::Surface finish() { return std::move(surface_); }

private:
    // Must stay declared before canvas_: members are built in the order of declaration, and the
    // canvas is built from this surface.
    rt::Surface surface_;
    rt::Canvas canvas_;
};

// Later shapes are given in a designW x designH space, whatever the picture's size.
void designSpace(Sketch& k, int w, int h, float designW, float designH) {
    // Call it before drawing, since it affects only what is painted afterwards. The two directions
    // scale separately: 640 x 160 pixels for a 640 x 352 design leave x alone and squash y to 160
    // / 352.
    k.canvas().scale(static_cast<float>(w) / designW, static_cast<float>(h) / designH);
}

// ---- chickens (design space 140 x 140)

void chickFace(Sketch& k, float cx, float cy, float s, bool beakOpen) {
    // Everything is measured from (cx, cy) and multiplied by s, so one face fits each figure size.
    // The white glint sits up and to the right in both eyes instead of being mirrored, as if lit
    // from one side.
    for (float dx : {-12.f, 12.f}) {
        k.fill(disc(cx + dx * s, cy, 5 * s), kEye);
        k.fill(disc(cx + dx * s + 1.6f * s, cy - 1.6f * s, 1.6f * s), kWhite);
        k.fill(oval(cx + dx * 1.85f * s, cy + 11 * s, 7 * s, 4 * s), 0xFF9A9A, 0.6f);
    }
    if (beakOpen) {
        k.shape(poly({cx - 7 * s, cy + 7 * s, cx + 7 * s, cy + 7 * s, cx, cy + 12 * s}), kBeak, darker(kBeak), 1.5f * s);
        k.shape(poly({cx - 6 * s, cy + 15 * s, cx + 6 * s, cy + 15 * s, cx, cy + 21 * s}), kBeak, darker(kBeak), 1.5f * s);
    } else {
        k.shape(poly({cx - 7 * s, cy + 7 * s, cx + 7 * s, cy + 7 * s, cx, cy + 17 * s}), kBeak, darker(kBeak), 1.5f * s);
    }
}

// A round chick (or a hen with comb, wattle and tail) standing on (cx, feetY).
void chickenFigure(Sketch& k, Rgb body, bool hen, float cx, float feetY, float s, int step, bool beakOpen) {
    const Rgb ink = darker(body, 0.55);
    // Height is built up from the feet. With feetY 128 and s 1 the body's centre is at 82 and its
    // oval runs from 44 to 120, leaving 8 units of leg in view.
    const float cy = feetY - 46 * s;
    // Feet: the stepping foot is lifted.
    for (int side : {-1, 1}) {
        // Step 1 lifts the left foot, step 2 the right, and other values leave both on the ground.
        const float lift = (step == 1 && side < 0) || (step == 2 && side > 0) ? 6 * s : 0;
        const float fx = cx + static_cast<float>(side) * 12 * s;
        k.line(fx, cy + 30 * s, fx, feetY - 2 * s - lift, 4 * s, kBeak);
        k.line(fx - 6 * s, feetY - 2 * s - lift, fx + 6 * s, feetY - 2 * s - lift, 4 * s, kBeak);
    }
    // Tail, comb and tuft are drawn before the body so that it hides where they join; wings, face
    // and wattle come after it and lie on top.
    if (hen) k.shape(poly({cx - 34 * s, cy - 2 * s, cx - 52 * s, cy - 26 * s, cx - 44 * s, cy + 6 * s}), lighter(body, 0.3), ink, 2.5f * s);
    if (hen)
        for (float dx : {-8.f, 0.f, 8.f}) k.shape(disc(cx + dx * s, cy - 38 * s - (dx == 0 ? 4 * s : 0), 7 * s), kComb, darker(kComb), 2 * s);
    else
        k.shape(oval(cx, cy - 40 * s, 4 * s, 8 * s), body, ink, 2 * s);
    k.shape(oval(cx, cy, 42 * s, 38 * s), body, ink, 3 * s);
    k.shape(oval(cx - 30 * s, cy + 8 * s, 10 * s, 15 * s), darker(body, 0.12), ink, 2 * s);
    k.shape(oval(cx + 30 * s, cy + 8 * s, 10 * s, 15 * s), darker(body, 0.12), ink, 2 * s);
    chickFace(k, cx, cy - 6 * s, s, beakOpen);
    if (hen) k.shape(oval(cx, cy + 17 * s, 4 * s, 5 * s), kComb, darker(kComb), 1.5f * s);
}

// An egg, cracked as far as `stage` (1: whole .. 3: cracked all round); spots in the kind's colour.
void egg(Sketch& k, Rgb spots, int stage) {
    k.shape(oval(70, 80, 36, 46), 0xFFF6E0, 0xC8A878, 3);
    k.fill(disc(56, 70, 6), spots, 0.8f);
    k.fill(disc(82, 96, 8), spots, 0.8f);
    k.fill(disc(84, 60, 4), spots, 0.8f);
    rt::Path crack;
    // The zigzag is prepared for every stage but stroked from stage 2 on. Stage 3 adds two
    // branches that start at the lower points of the same line, (62, 74) and (82, 74), so these
    // have to move together.
    crack.moveTo(42, 72).lineTo(54, 64).lineTo(62, 74).lineTo(72, 62).lineTo(82, 74).lineTo(92, 64).lineTo(100, 72);
    if (stage >= 2) k.stroke(crack, 3, 0x8A6A48);
    if (stage >= 3) {
        k.line(62, 74, 58, 88, 2.5f, 0x8A6A48);
        k.line(82, 74, 88, 86, 2.5f, 0x8A6A48);
    }
}

// The lower half-shell with a jagged rim, open at the top.
void lowerShell(Sketch& k, float rimY) {
    rt::Path p;
    p.moveTo(34, rimY);
    // Eight steps of 9 run from x 34 to 106, the odd points 8 higher, which makes the jagged rim.
    for (int i = 1; i <= 8; ++i) p.lineTo(34 + 9 * static_cast<float>(i), rimY + (i % 2 ? -8.f : 0.f));
    // The half ellipse returns from x 106 to 34 and reaches its lowest point at y 126 whatever
    // rimY is, so a higher rim gives a deeper shell.
    for (int i = 0; i <= 12; ++i) {
        const float a = static_cast<float>(i) / 12 * 3.14159265f;
        p.lineTo(70 + 36 * std::cos(a), rimY + (126 - rimY) * std::sin(a));
    }
    k.shape(p.close(), 0xFFF6E0, 0xC8A878, 3);
}

// The colour and build of a chicken kind as the field shows it (by its picture key).
Rgb chickenBody(int key) { return key == 998 ? kGold : hsv(hueOf(key), 0.42, 1.0); }
bool chickenIsHen(int key) { return key % 2 == 0; }

rt::Surface drawChicken(int key, std::string_view pose, int frame, Size size) {
    Sketch k(size.w, size.h);
    designSpace(k, size.w, size.h, 140, 140);
    const Rgb body = chickenBody(key);
    const bool hen = chickenIsHen(key);
    // The ground shadow is painted first and outside later shifts and turns, so it stays in place
    // while the figure moves.
    k.fill(oval(70, 130, 36, 6), 0x000000, 0.18f);
    if (pose == "born") {
        // Hatching in six frames: 1 to 3 crack the egg, 4 shows the head under a tilted cap, 5
        // stands the figure in the half-shell, and 6 leaves shards and stars beside it. In frame 4
        // the shell is drawn before the head, which rises over the rim; in frame 5 it comes after
        // the figure and hides its feet.
        if (frame <= 3) {
            egg(k, body, frame);
        } else if (frame == 4) {
            lowerShell(k, 82);
            k.shape(oval(70, 72, 26, 20), body, darker(body, 0.55), 2.5f);
            chickFace(k, 70, 70, 0.7f, false);
            k.canvas().save();
            k.canvas().translate(70, 40);
            k.canvas().rotate(-0.35f);
            k.shape(oval(0, 0, 32, 20), 0xFFF6E0, 0xC8A878, 3);
            k.canvas().restore();
        } else if (frame == 5) {
            chickenFigure(k, body, hen, 70, 116, 0.8f, 0, false);
            lowerShell(k, 96);
        } else {
            chickenFigure(k, body, hen, 70, 128, 0.85f, 0, false);
            k.shape(poly({14, 128, 24, 114, 34, 126}), 0xFFF6E0, 0xC8A878, 2);
            k.shape(poly({106, 128, 116, 112, 128, 127}), 0xFFF6E0, 0xC8A878, 2);
            k.fill(star(24, 30, 9, 4), kGold);
            k.fill(star(116, 40, 7, 3), kGold);
        }
        return k.finish();
    }
    if (pose == "battle") {
        k.canvas().save();
        // Moving the origin to the feet, turning and moving back makes the figure lean about (70,
        // 128), so the feet stay on the shadow.
        k.canvas().translate(70, 128);
        k.canvas().rotate(-0.22f);
        k.canvas().translate(-70, -128);
        chickenFigure(k, body, hen, 70, 128, 0.92f, 1, true);
        k.canvas().restore();
        for (float y : {22.f, 34.f, 46.f}) k.line(112, y, 132, y - 8, 4, 0xFFFFFF, 0.9f);
        k.fill(star(118, 18, 12, 5, 6), kGold);
        return k.finish();
    }
    // The second walking frame rises by 3 units, and the frame number also serves as the step, so
    // frames 1 and 2 lift opposite feet.
    k.canvas().translate(0, frame == 2 ? -3.f : 0.f);
    chickenFigure(k, body, hen, 70, 128, 0.92f, frame, false);
    return k.finish();
}

// ---- enemies: people of the chicken-eating trade (design space 140 x 140)

Rgb shirtOf(int key) { return hsv(hueOf(key), 0.55, 0.85); }

void person(Sketch& k, int key, int boss, int walk, int attack) {
    const Rgb shirt = shirtOf(key), hair = hsv(hueOf(key * 7 + 3), 0.45, 0.35), legs = 0x3A3F58;
    // Frames 1 and 3 swing the limbs in opposite directions, while 2 and 4 give 0 and stand
    // straight, which makes a four-frame walk out of one number. In battle walk is 0 and the legs
    // stay still.
    const float swing = walk == 1 ? 1.f : walk == 3 ? -1.f : 0.f;
    // The last boss's cape comes first so that the body covers its middle.
    if (boss == 2) k.shape(poly({46, 64, 94, 64, 112, 122, 28, 122}), 0xC0282D, darker(0xC0282D), 2.5f);
    // Legs and shoes.
    k.line(62, 102, 60 + swing * 8, 128, 10, legs);
    k.line(78, 102, 80 - swing * 8, 128, 10, legs);
    k.fill(oval(58 + swing * 8, 130, 8, 4), 0x2A2020);
    k.fill(oval(82 - swing * 8, 130, 8, 4), 0x2A2020);
    // Body, with an apron for the cooks.
    k.shape(box(46, 60, 48, 46, 12), shirt, darker(shirt), 2.5f);
    if (key % 3 == 1) k.shape(box(54, 76, 32, 30, 4), kWhite, 0xB0B0B0, 2);
    // Arms: the left swings as they walk; the right holds a frying pan and swings it in battle.
    k.line(48, 66, 36 - swing * 4, 96, 9, shirt);
    k.fill(disc(36 - swing * 4, 98, 6), kSkin);
    // Attack frames repeat a swing of five steps: frame 1 gives -2.4, frame 5 gives -0.5, and
    // frame 6 starts again, so twenty frames make four swings. An attack of 0 means no fight, and
    // the arm then only sways a little with the walk.
    const float a = attack > 0 ? -2.4f + 1.9f * static_cast<float>((attack - 1) % 5) / 4.f : -1.25f + swing * 0.15f;
    // The arm is 30 units long and turns about the shoulder at (92, 66). In attack frame 1 the
    // hand is near (112, 44), above the shoulder; in frame 5 it is near (106, 92), below it.
    const float hx = 92 + 30 * std::cos(a + 3.14159265f / 2), hy = 66 + 30 * std::sin(a + 3.14159265f / 2);
    k.line(92, 66, hx, hy, 9, shirt);
    k.fill(disc(hx, hy, 6), kSkin);
    if (attack > 0) {
        const float px = hx + 14 * std::cos(a + 3.14159265f / 2), py = hy + 14 * std::sin(a + 3.14159265f / 2);
        k.line(hx, hy, px, py, 5, 0x5A4030);
        k.shape(disc(px, py, 9), 0x4A4A52, 0x202024, 2.5f);
        // The white sweep shows in the last two of the five steps, when the arm is on its way
        // down.
        if ((attack - 1) % 5 >= 3) k.stroke(oval(110, 80, 22, 30), 3, kWhite, 0.7f);
    }
    // Head.
    k.shape(disc(70, 38, 20), kSkin, 0xB08060, 2.5f);
    k.fill(oval(70, 26, 21, 11), hair);
    k.fill(disc(63, 40, 2.6f), kEye);
    k.fill(disc(77, 40, 2.6f), kEye);
    if (attack > 0) {
        k.line(58, 32, 66, 35, 2.5f, kEye);
        k.line(82, 32, 74, 35, 2.5f, kEye);
        k.fill(oval(70, 49, 5, 3), 0x8A2A20);
    } else {
        k.line(65, 49, 75, 49, 2, 0x8A5A40);
    }
    // Headwear tells the kinds apart; bosses wear a tall toque or a crown.
    if (boss == 2) {
        k.shape(poly({50, 22, 54, 2, 62, 14, 70, 0, 78, 14, 86, 2, 90, 22}), kGold, 0xB08000, 2.5f);
        k.fill(disc(70, 12, 3), 0xE8403A);
    } else if (boss == 1 || key % 4 == 1) {
        // The mid-boss's toque begins higher but ends at the same y of 26 as the shorter one: 8 +
        // 18 and 14 + 12. Plain enemies are told apart by key % 4, and those with a remainder of 0
        // go bareheaded.
        const float top = boss == 1 ? 0.f : 6.f;
        k.shape(box(54, top + 8, 32, 18 - top, 4), kWhite, 0xB0B0B0, 2);
        k.shape(oval(70, top + 8, 20, 8), kWhite, 0xB0B0B0, 2);
        if (boss == 1) k.fill(box(54, 20, 32, 4), shirt);
    } else if (key % 4 == 2) {
        k.shape(oval(70, 22, 22, 8), shirt, darker(shirt), 2);
        k.shape(box(54, 6, 32, 16, 6), shirt, darker(shirt), 2);
    } else if (key % 4 == 3) {
        k.shape(box(50, 18, 40, 5), 0x303030, 0x101010, 1.5f);
        k.shape(box(58, 0, 24, 20), 0x303030, 0x101010, 1.5f);
    }
}

rt::Surface drawEnemy(int key, bool battle, int frame, Size size) {
    Sketch k(size.w, size.h);
    designSpace(k, size.w, size.h, 140, 140);
    const int boss = bossType(key);
    k.fill(oval(70, 132, 34, 6), 0x000000, 0.18f);
    // The one frame number goes to either the walk or the attack, and the other is 0, which person
    // reads as standing or not fighting.
    person(k, key, boss, battle ? 0 : frame, battle ? frame : 0);
    return k.finish();
}

// The glow behind a chicken: rays round a soft disc.
rt::Surface drawBackLight(int no, Size size) {
    Sketch k(size.w, size.h);
    designSpace(k, size.w, size.h, 180, 180);
    const Rgb c = no == 0 ? 0xFFF3A0 : no == 1 ? 0xFFC94A : 0xFF8A3A;
    k.canvas().translate(90, 90);
    // Each variant starts at another angle, so the three glows differ in the position of their
    // rays as well as in colour.
    k.canvas().rotate(static_cast<float>(no) * 0.26f);
    for (int i = 0; i < 12; ++i) {
        // The turn adds up over the loop: twelve steps of 30 degrees bring the rays once round.
        k.canvas().rotate(3.14159265f / 6);
        k.fill(poly({-8, 0, 8, 0, 0, -88}), c, 0.55f);
    }
    // Five translucent discs, with radii from 60 down to 12, lie over each other, so the glow is
    // strongest in the middle.
    for (int r = 60; r > 10; r -= 12) k.fill(disc(0, 0, static_cast<float>(r)), c, 0.25f);
    return k.finish();
}

// ---- buildings (design space 640 x 520: the enemy stands in front of the door, near y 170)

void windowPane(Sketch& k, float x, float y, float w, float h) {
    // The glass and its frame come first; the two bars then cross at the middle, so any size gives
    // four equal panes.
    k.shape(box(x, y, w, h, 3), kGlass, kInk, 3);
    k.line(x + w / 2, y, x + w / 2, y + h, 3, kInk);
    k.line(x, y + h / 2, x + w, y + h / 2, 3, kInk);
}

void door(Sketch& k, float cx, float bottom, float w, float h) {
    k.shape(box(cx - w / 2, bottom - h, w, h, 6), kWood, darker(kWood), 3);
    k.fill(disc(cx + w / 4, bottom - h / 2, 3.5f), kGold);
}

void house(Sketch& k, int town, int kind, float cx, float bottom, float scale) {
    const double hue = hueOf(town * 3);
    const Rgb wall = hsv(hue, 0.16, 0.98), roof = hsv(hue, 0.62, 0.78);
    k.canvas().save();
    // The origin moves to the middle of the ground line and upward is negative, so scaling keeps
    // the house standing on `bottom`. That lets the field, the map tiles and the scenes share one
    // drawing. The save and restore pair keeps the scale from reaching what the caller draws next.
    k.canvas().translate(cx, bottom);
    k.canvas().scale(scale, scale);
    k.fill(oval(0, 4, 170, 14), 0x000000, 0.2f);
    if (kind == 3) {
        k.shape(box(-110, -190, 220, 190), wall);
        // Chimney before roof, so that the slope hides its foot.
        k.shape(box(50, -250, 28, 50), 0xA0504A);
        k.shape(poly({-135, -180, 0, -250, 135, -180}), roof, darker(roof), 3);
        for (float x : {-90.f, 40.f}) windowPane(k, x, -165, 50, 40);
        for (float x : {-90.f, 40.f}) windowPane(k, x, -95, 50, 40);
        door(k, 0, 0, 44, 64);
    } else if (kind == 2) {
        k.shape(box(-130, -150, 260, 150), wall);
        k.shape(box(-140, -170, 280, 24, 4), roof, darker(roof), 3);
        // Seven scallops, each 36 wide, span -126 to 126, the same width as the band stroked after
        // them. They alternate between roof colour and white, beginning and ending with the
        // roof's.
        for (int i = 0; i < 7; ++i)
            k.fill(poly({-126 + 36 * static_cast<float>(i), -118, -90 + 36 * static_cast<float>(i), -118,
                         -90 + 36 * static_cast<float>(i), -96, -108 + 36 * static_cast<float>(i), -88,
                         -126 + 36 * static_cast<float>(i), -96}),
                   i % 2 ? kWhite : roof);
        k.stroke(box(-126, -118, 252, 22), 3, kInk);
        windowPane(k, -112, -80, 64, 46);
        windowPane(k, 48, -80, 64, 46);
        door(k, 0, 0, 50, 74);
    } else {
        k.shape(box(-120, -130, 240, 130), wall);
        k.shape(poly({-145, -120, 0, -215, 145, -120}), roof, darker(roof), 3);
        k.fill(disc(0, -150, 16), kGlass);
        k.stroke(disc(0, -150, 16), 3, kInk);
        windowPane(k, -100, -100, 56, 44);
        windowPane(k, 44, -100, 56, 44);
        door(k, 0, 0, 50, 72);
    }
    k.canvas().restore();
}

// A mid-boss's shop: wide, with towers and flags in the town's colour.
void bossHall(Sketch& k, int town, int kind) {
    const double hue = hueOf(town * 3);
    // The roof takes the hue opposite the walls. The flag colour comes from the picture number,
    // which tells the halls of one town apart while walls and roof stay the same.
    const Rgb wall = hsv(hue, 0.22, 0.9), roof = hsv(hue + 0.5, 0.7, 0.6), flag = hsv(hueOf(kind), 0.8, 0.95);
    k.fill(oval(320, 204, 250, 16), 0x000000, 0.22f);
    k.shape(box(150, 50, 340, 150), wall);
    k.shape(poly({130, 60, 320, -10, 510, 60}), roof, darker(roof), 3);
    for (float x : {92.f, 478.f}) {
        k.shape(box(x, 20, 70, 180), lighter(wall, 0.2));
        k.shape(poly({x - 10, 26, x + 35, -40, x + 80, 26}), roof, darker(roof), 3);
        k.line(x + 35, -40, x + 35, -70, 3, kInk);
        k.shape(poly({x + 35, -70, x + 70, -60, x + 35, -50}), flag, darker(flag), 2);
        windowPane(k, x + 17, 70, 36, 44);
    }
    for (float x : {175.f, 405.f}) windowPane(k, x, 80, 60, 50);
    k.shape(box(255, 62, 130, 30, 6), flag, darker(flag), 3);
    k.fill(star(320, 77, 12, 5), kWhite);
    door(k, 320, 200, 70, 92);
}

// The town's last boss: a castle filling the whole picture, standing on its bottom edge.
void castle(Sketch& k, int town) {
    const double hue = hueOf(town * 3);
    const Rgb stone = hsv(hue, 0.12, 0.86), roof = hsv(hue + 0.5, 0.7, 0.55), flag = hsv(hue, 0.85, 0.95);
    k.fill(oval(320, 508, 300, 12), 0x000000, 0.25f);
    k.shape(box(110, 250, 420, 258), stone);
    // Ten merlons, 42 apart and 26 wide, go from x 110 to 514, within the wall below, which ends
    // at 530.
    for (int i = 0; i < 10; ++i) k.shape(box(110 + 42 * static_cast<float>(i), 226, 26, 26), stone);
    k.shape(box(220, 120, 200, 140), lighter(stone, 0.15));
    k.shape(poly({200, 130, 320, 10, 440, 130}), roof, darker(roof), 3);
    k.line(320, 10, 320, -30, 4, kInk);
    // The side towers are painted after the wall and keep, so they overlap the wall's ends. Their
    // coordinates are all relative to x, which gives two equal towers.
    for (float x : {30.f, 520.f}) {
        k.shape(box(x, 170, 90, 338), lighter(stone, 0.1));
        k.shape(poly({x - 14, 178, x + 45, 70, x + 104, 178}), roof, darker(roof), 3);
        k.line(x + 45, 70, x + 45, 30, 4, kInk);
        k.shape(poly({x + 45, 30, x + 90, 42, x + 45, 54}), flag, darker(flag), 2);
        windowPane(k, x + 25, 230, 40, 56);
        windowPane(k, x + 25, 330, 40, 56);
    }
    windowPane(k, 290, 150, 60, 70);
    for (float x : {160.f, 420.f}) windowPane(k, x, 300, 60, 60);
    k.shape(box(255, 360, 130, 148, 60), 0x5A3A22, 0x2A1A10, 4);
    for (float x : {285.f, 320.f, 355.f}) k.line(x, 372, x, 508, 4, 0x2A1A10);
}

void cage(Sketch& k, bool tutorial) {
    const Rgb bars = tutorial ? 0xE0A020 : 0x7A7A80, ink = darker(bars, 0.5);
    k.fill(oval(320, 196, 130, 14), 0x000000, 0.22f);
    k.shape(oval(320, 186, 105, 14), 0xE8CF7A, 0xB89A40, 2);
    k.shape(poly({200, 30, 320, -20, 440, 30}), darker(bars, 0.2), ink, 3);
    k.shape(box(206, 30, 228, 12, 4), bars, ink, 3);
    k.shape(box(206, 176, 228, 14, 4), bars, ink, 3);
    // Nine bars 26.5 apart run from x 214 to 426, inside the rails that span 206 to 434. The lock
    // is drawn later so that it lies on top of them.
    for (int i = 0; i <= 8; ++i) k.line(214 + 26.5f * static_cast<float>(i), 42, 214 + 26.5f * static_cast<float>(i), 176, 6, bars);
    k.shape(box(304, 110, 32, 26, 5), kGold, 0x9A7000, 3);
    k.stroke(oval(320, 108, 10, 12), 4, 0x9A7000);
}

rt::Surface drawBuilding(int town, int pic, Size size) {
    Sketch k(size.w, size.h);
    designSpace(k, size.w, size.h, 640, 520);
    // The order of tests matters: 201 also satisfies pic >= 101, so the castle has to be picked
    // before the boss hall. Town 998 gets the golden cage and 999 the grey one.
    if (town >= 998) cage(k, town == 998);
    else if (pic == 201) {
        // Shrinks about the middle of the bottom edge, so the castle keeps its ground line at 508.
        // The mast top at y -30 moves to 508 - 0.93 * 538, about 8, and so falls inside the
        // picture.
        k.canvas().translate(320, 508);
        k.canvas().scale(0.93f, 0.93f);
        k.canvas().translate(-320, -508);
        castle(k, town);
    } else if (pic >= 101) {
        // Scaled about the door so the towers' flags stay inside the picture.
        k.canvas().translate(320, 240);
        k.canvas().scale(0.85f, 0.85f);
        k.canvas().translate(-320, -200);
        bossHall(k, town, pic);
    }
    else house(k, town, pic, 320, 200, 1);
    return k.finish();
}

// ---- the town path: ground on either side of the road, house corners, hedges

void tree(Sketch& k, float x, float y, float r) {
    k.fill(box(x - 4, y, 8, r), kWood);
    k.shape(disc(x, y - r * 0.3f, r), kLeaf, darker(kLeaf, 0.3), 2);
}

// Drawn stretched 2.2 times in height by the field: the design space is squashed to match.
rt::Surface drawMapBase(int town, Size size) {
    Sketch k(size.w, size.h);
    // 352 is 160 times 2.2, so a circle is stored flattened and comes out round once the height is
    // stretched.
    designSpace(k, size.w, size.h, 640, 352);
    const double hue = hueOf(town * 3);
    const Rgb ground = hsv(0.28 + 0.05 * std::sin(town), 0.45, 0.72), roof = hsv(hue, 0.62, 0.78), wall = hsv(hue, 0.16, 0.98);
    // Only the two sides are filled; the strip between x 200 and 440 stays transparent for the
    // road.
    k.fill(box(0, 0, 200, 352), ground);
    k.fill(box(440, 0, 200, 352), ground);
    // Corners of houses standing beside the path.
    k.shape(box(-40, 70, 170, 120), wall);
    k.shape(poly({-60, 80, 45, 10, 150, 80}), roof, darker(roof), 3);
    windowPane(k, 60, 110, 44, 36);
    k.shape(box(510, 200, 170, 120), wall);
    k.shape(poly({490, 210, 595, 140, 700, 210}), roof, darker(roof), 3);
    windowPane(k, 536, 240, 44, 36);
    tree(k, 160, 260, 26);
    tree(k, 480, 70, 24);
    for (int i = 0; i < 6; ++i) {
        // Remainders scatter the flowers without a random source, so a town always has the same
        // ones. Even i goes to the left side and odd to the right. For town 1 and i 0 this gives x
        // = 29 + 10 and y = 47 + 220.
        const float x = static_cast<float>((i * 73 + town * 29) % 170) + (i % 2 ? 455.f : 10.f);
        const float y = static_cast<float>((i * 131 + town * 47) % 120) + (i % 2 ? 40.f : 220.f);
        k.fill(disc(x, y, 5), i % 3 ? 0xFFE066 : 0xFF9AC0);
    }
    // The kerbs of the road.
    k.fill(box(194, 0, 8, 352), 0x9A8458);
    k.fill(box(438, 0, 8, 352), 0x9A8458);
    return k.finish();
}

rt::Surface drawMapEdge(int town, bool now, Size size) {
    Sketch k(size.w, size.h);
    designSpace(k, size.w, size.h, 640, 40);
    // A fifth of the town's own hue is mixed into the leaf green, so hedges differ slightly
    // between towns and still read as green.
    const Rgb hedge = mix(kLeaf, hsv(hueOf(town * 3), 0.5, 0.7), 0.2);
    for (float x = 10; x < 200; x += 34) k.shape(disc(x, 22, 18), hedge, darker(hedge, 0.35), 2);
    for (float x = 454; x < 640; x += 34) k.shape(disc(x, 22, 18), hedge, darker(hedge, 0.35), 2);
    // The highlighted edge carries a yellow strip with four arrowheads pointing up, while the
    // ordinary one has a row of white dashes. Both stay between the hedges, and drawFor asks for
    // the highlight when the last number is 2.
    if (now) {
        k.fill(box(200, 8, 240, 24, 6), 0xFFD54F, 0.9f);
        for (float x = 230; x < 430; x += 50) k.shape(poly({x - 14, 28, x, 12, x + 14, 28, x, 22}), 0xFF8A1A, 0xC05A00, 1.5f);
    } else {
        for (float x = 208; x < 432; x += 30) k.fill(box(x, 16, 20, 8, 3), 0xFFFFFF, 0.7f);
    }
    return k.finish();
}

// A small square of the town map: ground, the road, a house when it is home.
rt::Surface drawMapTile(int town, int area, bool home, Size size) {
    Sketch k(size.w, size.h);
    designSpace(k, size.w, size.h, 120, 120);
    k.fill(box(0, 0, 120, 120), hsv(0.28, 0.45, 0.72));
    k.fill(box(40, 0, 40, 120), 0xE8D7A8);
    // The house stands with its base at y 100 on the road. Otherwise a tree goes to the left for
    // odd areas and to the right for even ones, so neighbouring numbers look different.
    if (home) house(k, town, 1, 60, 100, 0.3f);
    else tree(k, area % 2 ? 20.f : 100.f, 60, 12);
    return k.finish();
}

// ---- skills, badges, icons and portraits: one simple symbol each

void symbol(Sketch& k, int which, float cx, float cy, float r, Rgb c) {
    // The remainder lets any number from 0 up choose one of six signs, so 7 draws the heart just
    // as 1 does. All of them scale with r around (cx, cy). The coin and the chick keep colours of
    // their own and ignore c.
    switch (which % 6) {
        case 0:  // lightning
            k.shape(poly({cx + 0.2f * r, cy - r, cx - 0.5f * r, cy + 0.1f * r, cx, cy + 0.1f * r, cx - 0.2f * r, cy + r,
                          cx + 0.5f * r, cy - 0.2f * r, cx, cy - 0.2f * r}),
                    c, darker(c), 2);
            break;
        case 1: {  // heart
            rt::Path p;
            p.moveTo(cx, cy + 0.8f * r)
                .quadTo(cx - 1.3f * r, cy - 0.1f * r, cx - 0.5f * r, cy - 0.7f * r)
                .quadTo(cx - 0.1f * r, cy - 0.9f * r, cx, cy - 0.4f * r)
                .quadTo(cx + 0.1f * r, cy - 0.9f * r, cx + 0.5f * r, cy - 0.7f * r)
                .quadTo(cx + 1.3f * r, cy - 0.1f * r, cx, cy + 0.8f * r);
            k.shape(p.close(), c, darker(c), 2);
            break;
        }
        case 2: k.shape(star(cx, cy, r, r * 0.45f), c, darker(c), 2); break;
        case 3: {  // shield
            rt::Path p;
            p.moveTo(cx - 0.8f * r, cy - 0.8f * r).lineTo(cx + 0.8f * r, cy - 0.8f * r).quadTo(cx + 0.8f * r, cy + 0.4f * r, cx, cy + r);
            p.quadTo(cx - 0.8f * r, cy + 0.4f * r, cx - 0.8f * r, cy - 0.8f * r);
            k.shape(p.close(), c, darker(c), 2);
            break;
        }
        case 4:  // coin
            k.shape(disc(cx, cy, r * 0.85f), kGold, 0xB08000, 2);
            k.stroke(disc(cx, cy, r * 0.55f), 2, 0xB08000);
            break;
        default:  // feather-light chick
            k.shape(disc(cx, cy, r * 0.8f), 0xFFE066, 0xC09000, 2);
            k.fill(poly({cx - 0.15f * r, cy, cx + 0.15f * r, cy, cx, cy + 0.25f * r}), kBeak);
            k.fill(disc(cx - 0.3f * r, cy - 0.2f * r, 0.1f * r), kEye);
            k.fill(disc(cx + 0.3f * r, cy - 0.2f * r, 0.1f * r), kEye);
            break;
    }
}

rt::Surface drawRoundIcon(int which, double hue, Size size) {
    Sketch k(size.w, size.h);
    designSpace(k, size.w, size.h, 96, 96);
    k.shape(disc(48, 48, 44), hsv(hue, 0.5, 0.9), hsv(hue, 0.7, 0.5), 4);
    // A pale disc over the coloured one lightens the middle, and the white symbol is drawn on top
    // of both.
    k.fill(disc(48, 44, 34), 0xFFFFFF, 0.25f);
    symbol(k, which, 48, 48, 26, kWhite);
    return k.finish();
}

rt::Surface drawBadge(int no, Size size) {
    Sketch k(size.w, size.h);
    designSpace(k, size.w, size.h, 96, 96);
    const Rgb c = hsv(hueOf(no), 0.6, 0.88);
    // The ribbons go first, so the gold disc hides their upper ends.
    k.shape(poly({30, 60, 22, 92, 36, 84, 46, 94, 48, 60}), 0xE8403A, darker(0xE8403A), 2);
    k.shape(poly({66, 60, 74, 92, 60, 84, 50, 94, 48, 60}), 0x3A7AE8, darker(0x3A7AE8), 2);
    k.shape(disc(48, 44, 36), kGold, 0xA07000, 3);
    k.shape(disc(48, 44, 27), c, darker(c), 2);
    symbol(k, no, 48, 44, 17, kWhite);
    // One star for every started group of eight: numbers 1 to 8 get one, 9 gets two and 40 gets
    // five, which is also the limit.
    for (int i = 0; i < (no - 1) / 8 + 1 && i < 5; ++i) k.fill(star(28 + 10 * static_cast<float>(i), 86, 4, 2), kGold);
    return k.finish();
}

// ---- dialogue portraits: who speaks, as the field shows them

enum class Figure { Hen, Chick, Chicken, Elder, Person };

// One row per portrait number of the scenario table. `key` is the picture key the field draws the
// speaker with: a chicken kind for Chicken, an enemy for Person. The mother and the chicks are library
// shapes on the field (MotherMC, the chicks of SkillHiyokoPose and HouchiHiyoko): their colours stand here.
struct Speaker {
    // For Hen, Chick and Elder the portrait takes `body` and ignores `key`; for Chicken and Person
    // it is the other way round, hence the zeros in the table.
    int no;
    Figure figure;
    int key;
    Rgb body;
};
constexpr Speaker kSpeakers[] = {
    {1, Figure::Hen, 0, 0xFFFFFF},     // the mother
    {2, Figure::Chick, 0, 0xFFE066},   // ヒヨコ
    {3, Figure::Chicken, 1, 0},        // シャモ, hatched as kind 2
    {4, Figure::Elder, 0, 0xE6DCC8},   // 長老, never on the field
    {10, Figure::Person, 2, 0},        // the farmer, a townsperson
    {11, Figure::Person, 10, 0},       // each town's last boss, from フライドチキン屋 ...
    {12, Figure::Person, 21, 0},  {13, Figure::Person, 32, 0}, {14, Figure::Person, 43, 0},
    {15, Figure::Person, 54, 0},  {16, Figure::Person, 65, 0}, {17, Figure::Person, 76, 0},
    {18, Figure::Person, 87, 0},  {19, Figure::Person, 98, 0},
    {20, Figure::Person, 109, 0},      // ... to ドリーム大王
};

// An unknown number shows a townsperson of its own colour.
Speaker speakerOf(int no) {
    for (const Speaker& s : kSpeakers)
        if (s.no == no) return s;
    // The number itself serves as the key, so it also sets shirt, hair, hat and possibly boss rank
    // by the rules of person and bossType.
    return {no, Figure::Person, no, 0};
}

// The speaker in a round frame tinted with their own colour.
rt::Surface drawPortrait(int no, Size size) {
    Sketch k(size.w, size.h);
    designSpace(k, size.w, size.h, 160, 160);
    const Speaker s = speakerOf(no);
    const bool chicken = s.figure != Figure::Person;
    const Rgb body = s.figure == Figure::Chicken ? chickenBody(s.key) : chicken ? s.body : shirtOf(s.key);
    // About two thirds cream, so the background hints at the speaker's colour and the figure still
    // stands out from it.
    const Rgb ground = mix(body, 0xF6E7CF, 0.65);
    k.shape(disc(80, 80, 76), ground, darker(ground, 0.4), 4);
    k.canvas().save();
    if (chicken) {
        const bool small = s.figure == Figure::Chick;
        // A Chicken follows the rule of its key. Among the others only the chick is drawn without
        // comb and tail, so the elder has them too.
        const bool hen = s.figure == Figure::Chicken ? chickenIsHen(s.key) : s.figure != Figure::Chick;
        k.canvas().translate(10, 18);
        // The chick is smaller and its feet are set 6 units higher, which keeps it nearer the
        // middle of the frame.
        chickenFigure(k, body, hen, 70, small ? 134 : 140, small ? 0.75f : 0.95f, 0, false);
        if (s.figure == Figure::Elder) {
            // Long white brows and a cane.
            for (float side : {-1.f, 1.f}) k.line(70 + side * 6, 55, 70 + side * 24, 60, 4, kWhite);
            k.line(112, 84, 118, 140, 5, kWood);
        }
    } else {
        // The field's figure, larger: head and shoulders fill the frame.
        k.canvas().translate(80, 90);
        k.canvas().scale(1.45f, 1.45f);
        k.canvas().translate(-70, -60);
        person(k, s.key, bossType(s.key), 0, 0);
    }
    k.canvas().restore();
    return k.finish();
}

// Digits and unit letters stay readable: the glyph in its colour, outlined, on a clear ground.
rt::Surface drawGlyph(char c, Rgb colour, Size size) {
    Sketch k(size.w, size.h);
    const float w = static_cast<float>(size.w), h = static_cast<float>(size.h);
    // The outline below is 1.9 lines wide and so reaches 0.95 of a line to each side of the
    // stroke; a margin of 1.1 lines leaves room for it. At 22 x 30 the line is 3.3, the margin
    // 3.63 and one grid step about 3.69 across and 3.79 down.
    const float line = std::max(1.5f, std::min(w, h) * 0.15f), pad = line * 1.1f;
    const float ux = (w - 2 * pad) / 4, uy = (h - 2 * pad) / 6;
    rt::Path path;
    std::string_view rest = strokesOf(c);
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        std::string_view part = rest.substr(0, bar);
        // A missing separator ends the loop: find returns npos, substr then takes all that is
        // left, and the remainder becomes empty. The inner loop does the same with spaces.
        rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
        bool first = true;
        while (!part.empty()) {
            const std::size_t sp = part.find(' ');
            const std::string_view pt = part.substr(0, sp);
            part = sp == std::string_view::npos ? std::string_view{} : part.substr(sp + 1);
            const std::size_t comma = pt.find(',');
            // `part` has already moved on, so skipping a piece without a comma cannot loop for
            // ever.
            if (comma == std::string_view::npos) continue;
            const float x = pad + ux * std::stof(std::string(pt.substr(0, comma)));
            const float y = pad + uy * std::stof(std::string(pt.substr(comma + 1)));
            // Each polyline begins with a move, which keeps the strokes on either side of a bar
            // from being joined.
            if (first) path.moveTo(x, y);
            else path.lineTo(x, y);
            first = false;
        }
    }
    // The dark, wider stroke has to come first, because the coloured one is laid on top and leaves
    // only its rim showing.
    k.stroke(path, line * 1.9f, 0x2A1A10);
    k.stroke(path, line, colour);
    return k.finish();
}

rt::Surface drawDot(Rgb colour, Size size) {
    Sketch k(size.w, size.h);
    // Half the shorter side, less one pixel for the ink: a 10 x 10 dot gets a disc of radius 4
    // around (5, 5).
    const float r = static_cast<float>(std::min(size.w, size.h)) / 2;
    k.shape(disc(r, r, r - 1), colour, 0x2A1A10, 1.5f);
    return k.finish();
}

rt::Surface drawTrophy(int no, bool daily, Size size) {
    Sketch k(size.w, size.h);
    designSpace(k, size.w, size.h, 72, 72);
    // The daily kind is a calendar page tinted by its number. The other is a gold cup on which
    // only the plinth takes the number's colour.
    const Rgb c = daily ? hsv(hueOf(no), 0.5, 0.9) : kGold;
    if (daily) {
        k.shape(box(10, 14, 52, 50, 8), kWhite, kInk, 3);
        k.fill(box(10, 14, 52, 14, 6), c);
        k.fill(star(36, 46, 12, 5), c);
    } else {
        k.shape(poly({18, 10, 54, 10, 50, 36, 22, 36}), c, 0xA07000, 3);
        k.stroke(oval(16, 20, 8, 8), 3, 0xA07000);
        k.stroke(oval(56, 20, 8, 8), 3, 0xA07000);
        k.shape(box(32, 36, 8, 14), c, 0xA07000, 2);
        k.shape(box(22, 50, 28, 10, 3), hsv(hueOf(no), 0.6, 0.75), kInk, 2);
        k.fill(star(36, 22, 7, 3), kWhite);
    }
    return k.finish();
}

// A little scene for news, story stills and shares: sky, hills, the town and a chick.
rt::Surface drawScene(int no, Size size) {
    Sketch k(size.w, size.h);
    // Positions are fractions of the picture, not a design space, because the callers' shapes
    // differ (420 x 300, 640 x 880, 600 x 600) and a separate stretch per direction would distort
    // the figures.
    const float w = static_cast<float>(size.w), h = static_cast<float>(size.h);
    const double hue = hueOf(no);
    k.bands(0, 0, w, h * 0.62f, hsv(0.58 + 0.05 * std::sin(no), 0.45, 0.95), hsv(0.55, 0.15, 1.0));
    k.fill(disc(w * 0.8f, h * 0.16f, std::min(w, h) * 0.08f), 0xFFE680);
    k.fill(oval(w * 0.25f, h * 0.66f, w * 0.55f, h * 0.16f), hsv(0.3, 0.45, 0.72));
    k.fill(oval(w * 0.8f, h * 0.7f, w * 0.5f, h * 0.14f), hsv(0.27, 0.5, 0.65));
    k.fill(box(0, h * 0.7f, w, h * 0.3f), hsv(0.28, 0.45, 0.78));
    // One scale from the shorter side serves both house and chicken, so their proportions hold.
    // For 420 x 300 it is about 0.47, which makes the house scale about 0.41.
    const float s = std::min(w, h) / 640;
    house(k, no, no % 3 + 1, w * 0.24f, h * 0.74f, 0.55f * s * 1.6f);
    k.canvas().save();
    // The origin moves to the spot where the chicken stands, so the figure is drawn with its feet
    // at (0, 0) and grows upwards from there.
    k.canvas().translate(w * 0.62f, h * 0.9f);
    k.canvas().scale(3.2f * s, 3.2f * s);
    chickenFigure(k, hsv(hue, 0.42, 1.0), no % 2 == 0, 0, 0, 1, 0, false);
    k.canvas().restore();
    return k.finish();
}

// The skill cut-in: a coloured band with speed lines, the hen who casts it, and sparkles on top.
rt::Surface drawCutin(int skill, int layer, Size size) {
    Sketch k(size.w, size.h);
    designSpace(k, size.w, size.h, 640, 280);
    // The same hue that drawFor gives to the skill's icon, so icon and cut-in match.
    const double hue = hueOf(skill * 2);
    if (layer == 1) {
        k.bands(0, 20, 640, 240, hsv(hue, 0.7, 0.95), hsv(hue, 0.8, 0.7));
        for (int i = 0; i < 14; ++i) {
            // Multiples reduced by a remainder spread the lines unevenly but repeatably. Starts
            // stay below x 420, so a line of 160 ends before the right edge.
            const float y = 30 + static_cast<float>((i * 37) % 220), x = static_cast<float>((i * 97) % 420);
            k.line(x, y, x + 160, y, 4, kWhite, 0.35f);
        }
        k.fill(box(0, 14, 640, 8), kWhite);
        k.fill(box(0, 258, 640, 8), kWhite);
    } else if (layer == 2) {
        k.canvas().translate(330, 268);
        k.canvas().scale(2.6f, 2.6f);
        chickenFigure(k, hsv(hue, 0.35, 1.0), true, 0, 0, 1, 0, true);
    } else {
        for (int i = 0; i < 7; ++i)
            k.fill(star(60 + static_cast<float>((i * 151) % 520), 50 + static_cast<float>((i * 71) % 180), 14, 5), kGold);
    }
    return k.finish();
}

// Pictures without a family: a soft panel with a star, in a colour of their own.
rt::Surface drawPanel(std::uint32_t h, Size size) {
    Sketch k(size.w, size.h);
    const float w = static_cast<float>(size.w), ht = static_cast<float>(size.h);
    // The low 16 bits of the hash become a hue from 0 up to just under 1.
    const Rgb c = hsv((h & 0xFFFF) / 65536.0, 0.3, 0.95);
    k.shape(box(2, 2, w - 4, ht - 4, std::min(w, ht) * 0.15f), c, darker(c, 0.4), 3);
    const float r = std::min(w, ht) * 0.28f;
    // The star is left out once its radius would fall below 3, that is for pictures less than
    // about 11 pixels on the shorter side.
    if (r >= 3) k.fill(star(w / 2, ht / 2, r, r * 0.45f), lighter(c, 0.6));
    return k.finish();
}

int lastNumber(std::string_view s) {
    const auto cut = s.rfind('_');
    // "enemy012_battle_7" gives 7, and a name without an underscore is read from its start.
    return leadingNumber(cut == std::string_view::npos ? s : s.substr(cut + 1));
}

rt::Surface drawFor(std::string_view name, Size size) {
    // `s` loses its prefix as soon as a take succeeds, while `name` stays whole for the tests that
    // need all of it. Ranges are not checked here: a missing number reads as 0 and something is
    // still drawn. The longer prefixes come first, for the same reason as in family.
    std::string_view s = name;
    if (take(s, "enemy_fire_")) return drawBackLight(leadingNumber(s), size);
    if (take(s, "mofu") || take(s, "enemy")) {
        const bool enemy = name.starts_with("enemy");
        const int key = leadingNumber(s);
        // The longer markers decide the pose, and a name with neither of them is a walking frame.
        // The frame is the number after the last underscore in each case.
        std::string_view pose = s.find("_born_") != std::string_view::npos ? "born"
                                : s.find("_battle_") != std::string_view::npos ? "battle" : "walk";
        return enemy ? drawEnemy(key, pose == "battle", lastNumber(s), size) : drawChicken(key, pose, lastNumber(s), size);
    }
    if (take(s, "map_town")) {
        const int town = leadingNumber(s);
        const auto b = s.find("_build");
        // "_build" is six characters long, so "003_build101_1" yields 101. Without that part the
        // picture is the plain house, number 1.
        return drawBuilding(town, b == std::string_view::npos ? 1 : leadingNumber(s.substr(b + 6)), size);
    }
    if (take(s, "map_base_")) return drawMapBase(leadingNumber(s), size);
    if (take(s, "map_edge_")) return drawMapEdge(leadingNumber(s), lastNumber(s) == 2, size);
    if (take(s, "maphome")) return drawMapTile(leadingNumber(s), lastNumber(s), true, size);
    if (s.starts_with("map") && s.size() > 3 && std::isdigit(static_cast<unsigned char>(s[3]))) {
        s.remove_prefix(3);
        return drawMapTile(leadingNumber(s), lastNumber(s), false, size);
    }
    if (take(s, "skill_cutin_")) return drawCutin(leadingNumber(s), lastNumber(s), size);
    if (take(s, "skill_icon_")) return drawRoundIcon(leadingNumber(s) - 1, hueOf(leadingNumber(s) * 2), size);
    if (take(s, "skill_badge_")) return drawBadge(leadingNumber(s), size);
    if (take(s, "kaiwa_icon_") || take(s, "kaiwa_")) return drawPortrait(leadingNumber(s), size);
    if (name == "white_dot") return drawDot(kWhite, size);
    if (name == "red_dot") return drawDot(0xE8403A, size);
    // Letters are numbered from 0, so "red_text_2" draws C. The clamp keeps an out-of-range number
    // on a letter that has strokes.
    if (take(s, "red_text_")) return drawGlyph(static_cast<char>('A' + std::clamp(leadingNumber(s), 0, 25)), 0xFF4A3A, size);
    if (const auto at = name.find("_number_"); at != std::string_view::npos) {
        const std::string_view kind = name.substr(0, at);
        const Rgb c = kind == "red" ? 0xFF4A3A : kind == "yellow" ? 0xFFD23A : kind == "kyouka" ? 0x7CF08A : kWhite;
        // Only the last character is drawn, so "yellow_number_7" is a yellow 7. The kinds not
        // named in the choice above, such as white and rank, come out white.
        return drawGlyph(name.back(), c, size);
    }
    if (name == "main_icon_coin") return drawRoundIcon(4, 0.12, size);
    if (name == "main_icon_subcoin") {
        Sketch k(size.w, size.h);
        designSpace(k, size.w, size.h, 48, 48);
        k.shape(poly({24, 4, 42, 20, 24, 44, 6, 20}), 0x5AC8F0, 0x2A78A0, 2.5f);
        k.fill(poly({24, 8, 34, 19, 24, 20, 14, 19}), kWhite, 0.6f);
        return k.finish();
    }
    if (name == "JishaCloseBtn") {
        Sketch k(size.w, size.h);
        designSpace(k, size.w, size.h, 80, 80);
        k.shape(disc(40, 40, 34), 0x8A5A2B, kWhite, 4);
        k.line(27, 27, 53, 53, 8, kWhite);
        k.line(53, 27, 27, 53, 8, kWhite);
        return k.finish();
    }
    if (name == "JishaHaikei") {
        Sketch k(size.w, size.h);
        // Painted directly in pixels, as plain bands need no design space.
        k.bands(0, 0, static_cast<float>(size.w), static_cast<float>(size.h), 0xFFE9B8, 0xF2A541, 16);
        return k.finish();
    }
    if (take(s, "zisseki_icon_dairy_")) return drawTrophy(leadingNumber(s), true, size);
    if (take(s, "zisseki_icon_")) return drawTrophy(leadingNumber(s), false, size);
    if (take(s, "news_pic_") || take(s, "still_") || take(s, "share_pic_")) return drawScene(leadingNumber(s), size);
    if (name.starts_with("main_icon_") || name.starts_with("main_gacha_item_"))
        return drawRoundIcon(static_cast<int>(hashName(name) % 6), (hashName(name) & 0xFF) / 256.0, size);
    return drawPanel(hashName(name), size);
}

}  // namespace

bool PlaceholderBitmaps::isPackaged(std::string_view name) {
    // An empty name is refused here, because no family would claim it and it would otherwise count
    // as packaged.
    if (name.empty()) return false;
    bool packaged = false;
    // `packaged` means something only when family returns true. Outside the families there is no
    // list to check against, so the answer is yes.
    if (family(name, packaged)) return packaged;
    return true;
}

std::shared_ptr<rt::BitmapData> PlaceholderBitmaps::make(const std::string& name) {
    const Size size = sizeFor(name);
    // Made at once and not through a painter, as it is just 4 x 4 pixels of zero alpha.
    if (name == "scrollDummyBmp") return std::make_shared<rt::BitmapData>(size.w, size.h, true, 0x00FFFFFF);
    // Painted when first drawn or read: a game that never draws them holds none of their pixels.
    return rt::BitmapData::painted(size.w, size.h, [name, size](std::uint8_t* out) {
        const rt::Surface picture = drawFor(name, size);
        // `out` was sized from these dimensions, so a picture of another size must not be written
        // to it.
        if (picture.width() == size.w && picture.height() == size.h) picture.writeStraightRgba(out);
    });
}

rt::SymbolLibrary::BitmapProvider PlaceholderBitmaps::provider() {
    return [](const std::string& name) -> std::shared_ptr<rt::BitmapData> {
        // The check has to be made here, since make itself accepts any name and would paint an
        // out-of-range one as well. Null is how the provider says that there is no such bitmap.
        if (!isPackaged(name)) return nullptr;
        return make(name);
    };
}

void PlaceholderBitmaps::install(rt::SymbolLibrary& library) { library.setBitmapProvider(provider()); }

}  // namespace mofu
