/*
 * Steps the hit flash through its lightness table and turns each lightness into a colour
 * transform.
 */
#include "field/DamageFlash.h"

#include "runtime/DisplayObject.h"
#include "state/Pro.h"

namespace mofu {

int DamageFlash::step(rt::DisplayObject& target) {
    if (!damageFlg) return -1;
    if (damageCount < Pro::DAMAGE_MAX) {
        const int n = damageCount++;
        changeDamageLightness(target, meidoVec[static_cast<size_t>(n)]);
        return n;
    }
    // Rewinding the count here lets the next hit start from white again.
    damageCount = 0;
    damageFlg = false;
    return -1;
}

void changeDamageLightness(rt::DisplayObject& target, double l) {
    rt::ColorTransform ct = target.colorTransform();
    // A lightness of 0.4 gives multipliers of 0.6 and offsets of 102; -0.4 gives 0.6 and 0.
    const double m = l < 0 ? 1 + l : 1 - l;
    const double o = l < 0 ? 0 : 255 * l;
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = m;
    ct.redOffset = ct.greenOffset = ct.blueOffset = o;
    target.setColorTransform(ct);
}

}  // namespace mofu
