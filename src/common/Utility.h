#pragma once

#include <cmath>

#include "common/UtilityExtra.h"

namespace mofu {

class Utility : public UtilityExtra {
public:
    // Distance between two points (anything with x and y).
    template <class Point>
    static double _absXY(const Point& first, const Point& second) {
        const double dx = std::fabs(static_cast<double>(first.x) - static_cast<double>(second.x));
        const double dy = std::fabs(static_cast<double>(first.y) - static_cast<double>(second.y));
        return std::sqrt(dx * dx + dy * dy);
    }

    // Gap between two numbers.
    static double _abs2pt(double val1, double val2) { return std::fabs(val1 - val2); }
};

}  // namespace mofu
