#pragma once

#include <string>

#include "common/Tutility.h"

namespace mofu::cost {

inline constexpr const char* UNIT_COLOUR = "#DD553E";
inline constexpr const char* WHITE = "#FFFFFF";
inline constexpr const char* GREY = "#CCCCCC";

inline std::string font(const std::string& text, const char* colour) {
    if (!colour) return text;
    return "<font color=\"" + std::string(colour) + "\">" + text + "</font>";
}

// The big-number form as HTML: "123.45" (in `numberColour`, or the field's own colour) then the unit.
inline std::string html(double value, const char* numberColour = nullptr, const char* unitColour = UNIT_COLOUR) {
    const auto t = Tutility::convertMoneyStyle(value);
    return font(t[0] + "." + t[1], numberColour) + font(t[2], unitColour);
}

}  // namespace mofu::cost
