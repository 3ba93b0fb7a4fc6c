#pragma once

#include <cmath>
#include <cstdint>

namespace mofu {

// A number stored into an int field: fraction cut, wrapped at 32 bits, NaN and infinities give 0.
inline int32_t toInt32(double v) {
    if (!std::isfinite(v)) return 0;
    double t = std::trunc(v);
    if (t >= -2147483648.0 && t <= 2147483647.0) return static_cast<int32_t>(t);
    double m = std::fmod(t, 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

}  // namespace mofu
