/*
 * Small number helpers, of which floor works in wrapping 32-bit arithmetic and random draws from
 * the generator shared through Random.
 */
#include "kilnkit/utility/MathF.h"

#include <cmath>

#include "kilnkit/utility/Random.h"

namespace mofu {

std::int32_t MathF::floor(double value) {
    if (!std::isfinite(value)) return 0;
    double m = std::fmod(std::trunc(value), 4294967296.0);
    if (m < 0) m += 4294967296.0;
    std::uint32_t bits = static_cast<std::uint32_t>(m);
    // Truncation moved a negative fraction up: -2.5 became -2, and this step makes it -3.
    if (value < 0 && value != std::trunc(value)) bits -= 1u;
    return static_cast<std::int32_t>(bits);
}

double MathF::abs(double value) { return std::fabs(value); }

double MathF::pow(double value, int n) {
    double product = 1;
    for (int i = 0; i < n; ++i) product *= value;
    return product;
}

int MathF::random(int min, int max) { return Random::range(min, max); }

}  // namespace mofu
