/*
 * Draws random integers and tints display objects; the two static methods share no state.
 */
#include "common/MyUtil.h"

#include <cmath>
#include <cstdint>

#include "kilnkit/utility/Random.h"

namespace mofu {

int MyUtil::xGetRandom(int nMin, int nMax) {
    // Widening before the subtraction keeps a range as wide as all of int from overflowing. For 1
    // to 6 the span is 6, and a draw of 0.5 gives 3 + 1 = 4.
    const double span = static_cast<double>(nMax) - static_cast<double>(nMin) + 1;
    const double drawn = std::trunc(Random::next() * span) + nMin;
    // Back to a 32-bit int the way the runtime converts, wrapping instead of overflowing.
    double m = std::fmod(drawn, 4294967296.0);
    // fmod keeps the sign, so -3 becomes 4294967293 here and the casts turn it back into -3.
    if (m < 0) m += 4294967296.0;
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(m)));
}

}  // namespace mofu

#include "runtime/DisplayObject.h"

namespace mofu {

void MyUtil::meidoChange(rt::DisplayObject& obj, double lightness) {
    // The new transform would reset the opacity, so it is saved and restored. Lightness 0.5 gives
    // multiplier 0.5 and offset 127.5.
    const double alpha = obj.alpha();
    rt::ColorTransform ct;
    const double mul = lightness < 0 ? 1 + lightness : 1 - lightness;
    const double off = lightness < 0 ? 0 : 255 * lightness;
    ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = mul;
    ct.redOffset = ct.greenOffset = ct.blueOffset = off;
    obj.setColorTransform(ct);
    obj.setAlpha(alpha);
}

}  // namespace mofu
