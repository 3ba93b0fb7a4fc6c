#pragma once

#include <cstdint>
#include <string_view>

namespace mofu {

class MathF {
public:
    static constexpr std::string_view VERSION = "1.0.0";

    // Cut to a 32-bit int towards zero (wrapping outside that range, NaN gives 0), then one less for a
    // negative value that is not whole.
    static std::int32_t floor(double value);
    static double abs(double value);
    // The product of n factors equal to the value; 1 for n of 0 or less.
    static double pow(double value, int n);
    // Random::range.
    static int random(int min, int max);
};

}  // namespace mofu
