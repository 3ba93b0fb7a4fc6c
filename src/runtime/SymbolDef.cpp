#include "runtime/SymbolDef.h"

namespace rt {
namespace {

template <class Get>
std::optional<double> interpolate(const std::map<int, KeyValues>& keys, int frame, Get get) {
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
        double t = static_cast<double>(frame - before->first) / (entry.first - before->first);
        return a + (*v - a) * t;
    }
    return before ? get(before->second) : std::nullopt;
}

}  // namespace

std::vector<KeyValues> resolveKeys(const std::map<int, KeyValues>& keys, int frames) {
    std::vector<KeyValues> table;
    if (keys.empty()) return table;
    table.resize(static_cast<std::size_t>(frames));
    for (int f = 1; f <= frames; ++f) {
        KeyValues& k = table[static_cast<std::size_t>(f - 1)];
        k.x = interpolate(keys, f, [](const KeyValues& v) { return v.x; });
        k.y = interpolate(keys, f, [](const KeyValues& v) { return v.y; });
        k.scaleX = interpolate(keys, f, [](const KeyValues& v) { return v.scaleX; });
        k.scaleY = interpolate(keys, f, [](const KeyValues& v) { return v.scaleY; });
        k.rotation = interpolate(keys, f, [](const KeyValues& v) { return v.rotation; });
        k.alpha = interpolate(keys, f, [](const KeyValues& v) { return v.alpha; });
        for (const auto& [kf, v] : keys) {
            if (!v.visible) continue;
            if (kf <= f || !k.visible) k.visible = v.visible;
            if (kf > f) break;
        }
    }
    return table;
}

}  // namespace rt
