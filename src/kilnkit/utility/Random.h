#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace mofu {

// Every random draw of the game comes from here, so a test can seed it or script the draws.
class Random {
public:
    static constexpr std::string_view VERSION = "1.0.2";

    // Uniform in [0, 1).
    static double next();
    // floor(u x (max - min + 1)) + min: both ends included; the arguments may come in either order.
    static int range(int min, int max);
    static std::uint32_t rangeUint(std::uint32_t min, std::uint32_t max);
    // min + u x |max - min|.
    static double rangeNumber(double min, double max);

    // Draws come from `source` (values outside [0, 1) are pulled back into it).
    using Source = std::function<double()>;
    static void setSource(Source source);
    // A fixed sequence from a seeded generator.
    static void seed(std::uint64_t value);
    // Back to a generator seeded from the system.
    static void reset();
};

}  // namespace mofu
