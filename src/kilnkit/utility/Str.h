#pragma once

#include <string>
#include <string_view>

namespace mofu {

// Small exact text helpers; their outputs reach the player and name assets, so every format is fixed.
class Str {
public:
    static constexpr std::string_view VERSION = "1.1.0";

    // Pads in front with a one-character pad until `digits` long; never cuts.
    static std::string padding(std::string text, unsigned digits, std::string_view pad = " ");
    static std::string zeroPadding(double value, unsigned digits);
    // "," after every digit followed by a positive multiple of three digits up to a non-digit or the end.
    static std::string numberFormat(double value);
};

}  // namespace mofu
