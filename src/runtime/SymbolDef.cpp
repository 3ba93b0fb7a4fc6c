/*
 * Computes the looks of a timeline child at a given frame and answers small lookups on symbol
 * definitions. keyedValuesAt finds the keys around the frame for each value separately, then
 * blends numbers directly and colours through mix, both weighted by eased.
 */
#include "runtime/SymbolDef.h"

#include <algorithm>
#include <array>

namespace rt {
namespace {

// Blends each channel linearly, the alpha ones too; t = 0 gives a and t = 1 gives b.
ColorTransform mix(const ColorTransform& a, const ColorTransform& b, double t) {
    auto m = [t](double x, double y) { return x + (y - x) * t; };
    return ColorTransform(m(a.redMultiplier, b.redMultiplier), m(a.greenMultiplier, b.greenMultiplier),
                          m(a.blueMultiplier, b.blueMultiplier), m(a.alphaMultiplier, b.alphaMultiplier),
                          m(a.redOffset, b.redOffset), m(a.greenOffset, b.greenOffset), m(a.blueOffset, b.blueOffset),
                          m(a.alphaOffset, b.alphaOffset));
}

}  // namespace

double eased(Ease ease, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::EaseIn: return t * t;
        case Ease::EaseOut: return t * (2 - t);
        // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::EaseInOut: return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

// One pass over the keys: for each value the last key at or before the frame that sets it and the first
// one after. A value keyed on the frame is taken as it is; between two keys it follows the earlier key's
// ease; before its first key or after its last it holds that key's value. Visibility never tweens.
KeyValues keyedValuesAt(const std::map<int, KeyValues>& keys, int f) {
    KeyValues k;
    if (keys.empty()) return k;
    using Entry = std::pair<const int, KeyValues>;
    using Number = std::optional<double> KeyValues::*;
    static constexpr Number NUMBERS[] = {&KeyValues::x,     &KeyValues::y,        &KeyValues::scaleX,
                                         &KeyValues::scaleY, &KeyValues::rotation, &KeyValues::alpha};
    // Slots 0 to 5 are the numbers in NUMBERS order, followed by colour and visibility; a new
    // number needs N and the later slots moved.
    constexpr int N = 6, COLOR = 6, VISIBLE = 7, ALL = 8;
    std::array<const Entry*, ALL> before{}, after{};
    int afterCount = 0;
    for (const Entry& e : keys) {
        auto note = [&](int i, bool has) {
            if (!has) return;
            // The map is in ascending order, so the last write to before is the nearest earlier
            // key and the first to after the nearest later one.
            if (e.first <= f) before[i] = &e;
            else if (!after[i]) after[i] = &e, ++afterCount;
        };
        for (int i = 0; i < N; ++i) note(i, (e.second.*NUMBERS[i]).has_value());
        note(COLOR, e.second.color.has_value());
        note(VISIBLE, e.second.visible.has_value());
        // Once each value has a later key, the remaining keys cannot change any slot.
        if (afterCount == ALL) break;
    }
    auto share = [f](const Entry& b, const Entry& a) {
        // The divisor is positive, since b is at or before f and a is after it. Keys at 10 and 20
        // give 0.5 at frame 15, before easing.
        return eased(b.second.ease, static_cast<double>(f - b.first) / (a.first - b.first));
    };
    for (int i = 0; i < N; ++i) {
        const Entry *b = before[i], *a = after[i];
        if (b && a && b->first != f) {
            const double from = *(b->second.*NUMBERS[i]);
            k.*NUMBERS[i] = from + (*(a->second.*NUMBERS[i]) - from) * share(*b, *a);
        } else if (b || a) {
            k.*NUMBERS[i] = (b ? b : a)->second.*NUMBERS[i];
        }
    }
    if (const Entry *b = before[COLOR], *a = after[COLOR]; b && a && b->first != f)
        k.color = mix(*b->second.color, *a->second.color, share(*b, *a));
    else if (b || a)
        k.color = (b ? b : a)->second.color;
    if (const Entry* v = before[VISIBLE] ? before[VISIBLE] : after[VISIBLE]) k.visible = v->second.visible;
    return k;
}

std::vector<std::string> partNames(std::string_view path) {
    // Starting with one name makes an empty path give {""}, and "a..b" gives "a", "" and "b".
    std::vector<std::string> names(1);
    for (char ch : path) {
        if (ch == '.' || ch == '/') names.emplace_back();
        else names.back() += ch;
    }
    return names;
}

const ChildSpec* SymbolDef::child(std::string_view n) const {
    for (const auto& c : children)
        if (c.name == n) return &c;
    return nullptr;
}

int SymbolDef::frameOfLabel(std::string_view label) const {
    for (const auto& l : labels)
        if (l.name == label) return l.frame;
    // Callers read 0 as "no such label", since frames count from 1.
    return 0;
}

}  // namespace rt
