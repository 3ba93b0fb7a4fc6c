#pragma once

#include <array>
#include <optional>

#include "runtime/Matrix.h"
#include "runtime/Point.h"

namespace rt {
class DisplayObject;
}

namespace mofu {

// Four optional points: two fingers at touch-down, then the same two fingers now.
using TouchPoints = std::array<std::optional<rt::Point>, 4>;

// Transforms between touch points, for the multi-touch drag.
class MatrixHelper {
public:
    // None with two fingers (the second and fourth points both present); otherwise the slide from the
    // first point to the third (none when either is missing).
    static std::optional<rt::Matrix> deltaMatrixArray(const TouchPoints& points, double easing = 1);
    // A translation by (p2 - p1) x easing.
    static rt::Matrix slideMatrix(rt::Point p1, rt::Point p2, double easing = 1);
    static rt::Point location(const rt::DisplayObject& object);
    // The transform whose x axis runs along p1 -> p2 (with rotate) or is scaled by its length (without),
    // placed at p1; a non-zero scale multiplies the line first. None for a line of length 0.
    static std::optional<rt::Matrix> matrixFromBaseLine(rt::Point p1, rt::Point p2, bool rotate, double scale = 0);
    static rt::Matrix resetMatrix(rt::Point p);

private:
    // The change from the base line a1-b1 to a2-b2, a and d limited to [minScale, maxScale].
    static std::optional<rt::Matrix> deltaMatrix(rt::Point a1, rt::Point b1, rt::Point a2, rt::Point b2, bool rotate,
                                                 double maxScale, double minScale);
};

}  // namespace mofu
