#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kilnkit/utility/Random.h"
#include "common/SaveValue.h"

namespace rt {
class Bitmap;
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
}  // namespace rt

namespace mofu {

// The members of Utility that no screen calls: number text, depth sorting, grid turns, picture slicing
// and list copies.
class UtilityExtra {
public:
    // The 32-bit integer part with thousands commas ("0" for 0), then the fraction digits of the value.
    static std::string numberFormat_precise(double value);
    // Puts the listed children of the container in order of their y in the depth slots they hold.
    static void sortY(const std::vector<std::shared_ptr<rt::DisplayObject>>& objects, rt::DisplayObjectContainer& container);
    // A quarter turn clockwise (row c: element c of every row, last row first); elements cut to integers,
    // missing ones 0; the width is that of the last row.
    static std::vector<std::vector<int>> around2dArray(const std::vector<std::vector<double>>& grid);
    // A quarter turn the other way (row c: element c from each row's end, first row first); the width is
    // that of the first row.
    static std::vector<std::vector<int>> around2dArrayReverse(const std::vector<std::vector<double>>& grid);
    // columns x rows equal tiles, row by row from the top left, each a smoothed picture at its place.
    // Empty for a missing picture or a count below 1.
    static std::vector<std::shared_ptr<rt::Bitmap>> bitmapSlicer(const std::shared_ptr<rt::BitmapData>& bitmap,
                                                                 int columns = 4, int rows = 4);
    // The object's region from (0, 0) drawn into a transparent picture, then sliced.
    static std::vector<std::shared_ptr<rt::Bitmap>> mcSlicer(const rt::DisplayObject& object, double width,
                                                             double height, int columns = 4, int rows = 4);
    // Any list-like value as a plain list (a text gives its characters); other values an empty list.
    static SaveList toArray(const SaveValue& value);
    // A shuffled copy: elements taken out of a working copy at random, one by one.
    template <class T>
    static std::vector<T> shuffle(const std::vector<T>& list) {
        std::vector<T> work = list;
        std::vector<T> out;
        out.reserve(work.size());
        while (!work.empty()) {
            auto i = static_cast<std::size_t>(Random::next() * static_cast<double>(work.size()));
            if (i >= work.size()) i = work.size() - 1;
            out.push_back(std::move(work[i]));
            work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return out;
    }
    // A deep copy through the binary object serialisation.
    static SaveValue clone(const SaveValue& value);
    // The number of decimal digits of the integer part of |num|; 1 below 10 (0 included) and for values
    // that are not finite.
    static unsigned getDigit(double num);
};

}  // namespace mofu
