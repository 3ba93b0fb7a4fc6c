/*
 * Supplies the random numbers from one shared state that holds a 64-bit Mersenne Twister and an
 * optional scripted source. The range methods all scale the result of next, so a seed or a script
 * steers them equally. While a source is set the engine is not advanced.
 */
#include "kilnkit/utility/Random.h"

#include <cmath>
#include <random>
#include "kilnkit/core/ResetStatics.h"

namespace mofu {

namespace {

struct State {
    std::mt19937_64 engine{std::random_device{}()};
    Random::Source source;
};

State& state() {
    // Created on first use, so a draw made during static initialization still finds a ready
    // engine.
    static State s;
    return s;
}

// The runtime's conversions of a number to a 32-bit integer: cut towards zero, then wrap.
std::uint32_t wrap32(double v) {
    if (!std::isfinite(v)) return 0;
    double m = std::fmod(std::trunc(v), 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<std::uint32_t>(m);
}

}  // namespace

double Random::next() {
    State& s = state();
    if (s.source) {
        const double u = s.source();
        // NaN fails both comparisons and ends as 0.
        if (u >= 0 && u < 1) return u;
        // A scripted 1.0 (or garbage) must not draw past the top of a range.
        return u >= 1 ? std::nextafter(1.0, 0.0) : 0.0;
    }
    // The top 53 bits fill a double's precision exactly; the largest result is 1 - 2^-53, so 1 is
    // never reached.
    return static_cast<double>(s.engine() >> 11) * 0x1.0p-53;
}

int Random::range(int min, int max) {
    // Computed in double because the full int range has a span of 2^32. For 1 to 6 the span is 6,
    // and a draw of 0.5 gives 3 + 1 = 4.
    const double span = static_cast<double>(max) - static_cast<double>(min) + 1;
    return static_cast<int>(static_cast<std::int32_t>(wrap32(std::floor(next() * span) + min)));
}

std::uint32_t Random::rangeUint(std::uint32_t min, std::uint32_t max) {
    const double span = static_cast<double>(max) - static_cast<double>(min) + 1;
    return wrap32(std::floor(next() * span) + min);
}

double Random::rangeNumber(double min, double max) { return min + next() * std::fabs(max - min); }

void Random::setSource(Source source) { state().source = std::move(source); }

void Random::seed(std::uint64_t value) {
    State& s = state();
    // A source left in place would take precedence over the newly seeded engine.
    s.source = nullptr;
    s.engine.seed(value);
}

void Random::reset() {
    State& s = state();
    s.source = nullptr;
    s.engine.seed(std::random_device{}());
}

namespace {
const StaticReset kReset([] { Random::reset(); });
}  // namespace

}  // namespace mofu
