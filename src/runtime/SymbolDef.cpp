#include "runtime/SymbolDef.h"

#include <algorithm>

namespace rt {
namespace {

template <class Get>
std::optional<double> tween(const std::map<int, KeyValues>& keys, int frame, Get get) {
    const std::pair<const int, KeyValues>* before = nullptr;
    for (const auto& entry : keys) {
        std::optional<double> v = get(entry.second);
        if (!v) continue;
        if (entry.first == frame) return v;
        if (entry.first < frame) {
            before = &entry;
            continue;
        }
        if (!before) return v;
        double a = *get(before->second);
        double t = eased(before->second.ease, static_cast<double>(frame - before->first) / (entry.first - before->first));
        return a + (*v - a) * t;
    }
    return before ? get(before->second) : std::nullopt;
}

ColorTransform mix(const ColorTransform& a, const ColorTransform& b, double t) {
    auto m = [t](double x, double y) { return x + (y - x) * t; };
    return ColorTransform(m(a.redMultiplier, b.redMultiplier), m(a.greenMultiplier, b.greenMultiplier),
                          m(a.blueMultiplier, b.blueMultiplier), m(a.alphaMultiplier, b.alphaMultiplier),
                          m(a.redOffset, b.redOffset), m(a.greenOffset, b.greenOffset), m(a.blueOffset, b.blueOffset),
                          m(a.alphaOffset, b.alphaOffset));
}

std::optional<ColorTransform> tweenColor(const std::map<int, KeyValues>& keys, int frame) {
    const std::pair<const int, KeyValues>* before = nullptr;
    for (const auto& entry : keys) {
        if (!entry.second.color) continue;
        if (entry.first == frame) return entry.second.color;
        if (entry.first < frame) {
            before = &entry;
            continue;
        }
        if (!before) return entry.second.color;
        double t = eased(before->second.ease, static_cast<double>(frame - before->first) / (entry.first - before->first));
        return mix(*before->second.color, *entry.second.color, t);
    }
    return before ? before->second.color : std::nullopt;
}

}  // namespace

double eased(Ease ease, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::EaseIn: return t * t;
        case Ease::EaseOut: return t * (2 - t);
        case Ease::EaseInOut: return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

KeyValues keyedValuesAt(const std::map<int, KeyValues>& keys, int f) {
    KeyValues k;
    if (keys.empty()) return k;
    k.x = tween(keys, f, [](const KeyValues& v) { return v.x; });
    k.y = tween(keys, f, [](const KeyValues& v) { return v.y; });
    k.scaleX = tween(keys, f, [](const KeyValues& v) { return v.scaleX; });
    k.scaleY = tween(keys, f, [](const KeyValues& v) { return v.scaleY; });
    k.rotation = tween(keys, f, [](const KeyValues& v) { return v.rotation; });
    k.alpha = tween(keys, f, [](const KeyValues& v) { return v.alpha; });
    k.color = tweenColor(keys, f);
    for (const auto& [kf, v] : keys) {
        if (!v.visible) continue;
        if (kf <= f || !k.visible) k.visible = v.visible;
        if (kf > f) break;
    }
    return k;
}

std::vector<std::string> partNames(std::string_view path) {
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
    return 0;
}

}  // namespace rt
