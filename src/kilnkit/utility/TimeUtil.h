#pragma once

#include <functional>
#include <string_view>

namespace mofu {

class TimeUtil {
public:
    static constexpr std::string_view VERSION = "1.0.0";

    // Milliseconds since the epoch from the clock in force.
    static double now();
    // now - previous; 0 for a negative previous time or when the clock went back; NaN stays NaN.
    static double getElapsedTime(double previous);
    static double getElapsedTime(double previous, double nowMilliseconds);

    // The wall clock, in milliseconds since the epoch. The system clock unless replaced (tests, the
    // virtual clock of automatic play).
    using Clock = std::function<double()>;
    static void setClock(Clock clock);
    static void reset();
};

}  // namespace mofu
