#pragma once

#include <array>

namespace rt {
class DisplayObject;
}

namespace mofu {

// The hit flash that chickens, enemies and buildings share: ten steps of lightness, white first, normal
// colours last. Setting damageFlg again while it runs does not restart it.
struct DamageFlash {
    static constexpr std::array<double, 10> meidoVec{1, 0.7, 0.4, 0.1, 0, 0.1, 0.4, 0.2, 0.1, 0};

    bool damageFlg = false;
    int damageCount = 0;

    // One step on the target: the step number applied (0..9), or -1 when nothing was applied (no flash,
    // or the frame that ends it).
    int step(rt::DisplayObject& target);
};

// Lightness below 0 darkens towards black, 0 or more lightens towards white; alpha is untouched.
void changeDamageLightness(rt::DisplayObject& target, double lightness = 1);

}  // namespace mofu
