#include "common/MyUtil.h"

#include <cmath>
#include <cstdint>

#include "kilnkit/utility/Random.h"

namespace mofu {

int MyUtil::xGetRandom(int nMin, int nMax) {
    const double span = static_cast<double>(nMax) - static_cast<double>(nMin) + 1;
    const double drawn = std::trunc(Random::next() * span) + nMin;
    // Back to a 32-bit int the way the runtime converts, wrapping instead of overflowing.
    double m = std::fmod(drawn, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(m)));
}

}  // namespace mofu
