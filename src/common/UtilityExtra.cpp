/*
 * Provides stateless helpers that format numbers, reorder children, turn grids, cut pictures into
 * tiles and unpack save values into plain lists. Grid cells and the whole part of a formatted
 * number go through the same cut to 32 bits that SaveValue applies. Slicing a display object first
 * draws it into a picture and then takes the picture slicer's path. Results are returned as new
 * objects, except that sorting changes the container's child order in place.
 */
#include "common/UtilityExtra.h"

#include <algorithm>
#include <cmath>

#include "common/ObjectCodec.h"
#include "kilnkit/utility/NumberText.h"
#include "kilnkit/utility/Str.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Utf8.h"

namespace mofu {
namespace {

// Goes through SaveValue because a plain cast is undefined outside the int range. Here -1.7 gives
// -1, NaN gives 0, and 4294967301 wraps to 5.
int cutToInt(double v) { return SaveValue(v).toInt(); }

// Turns a typed vector into a plain list. An empty optional becomes the null value, and an inner
// vector is copied into a new container, so later changes to the list's rows do not reach the
// source.
template <class C>
SaveList elementsOf(const C& c) {
    using E = typename C::value_type;
    SaveList out;
    for (const auto& e : c) {
        if constexpr (std::is_same_v<E, std::optional<std::string>>) out.push_back(e ? SaveValue(*e) : SaveValue::null());
        else if constexpr (std::is_same_v<E, bool>) out.push_back(SaveValue(static_cast<bool>(e)));
        else if constexpr (std::is_arithmetic_v<E>) out.push_back(SaveValue(e));
        else out.push_back(SaveValue::make(E(e)));
    }
    return out;
}

}  // namespace

std::string UtilityExtra::numberFormat_precise(double value) {
    const int whole = cutToInt(value);
    std::string out = whole == 0 ? "0" : Str::numberFormat(whole);
    // A value between -1 and 0 keeps its sign.
    if (whole == 0 && value < 0) out = "-0";
    const std::string text = numberToString(value);
    const auto dot = text.find('.');
    // Only the decimals come from the number's text: 1234.56 adds ".56" to the formatted 1234, and
    // -0.5 adds ".5" to "-0". A text with an exponent is passed over, since its tail would put
    // something like ".5e-7" behind the whole part.
    if (dot != std::string::npos && text.find('e') == std::string::npos) out += text.substr(dot);
    return out;
}

// Orders the listed children by y. The indices they hold now are collected and sorted, then handed
// out from the lowest up to the objects in rising y, so a larger y ends up later in the child
// order. Children at 0, 1, 2 with y 30, 10, 20 end as 10, 20, 30. Null entries and objects with no
// index in the container are skipped.
void UtilityExtra::sortY(const std::vector<std::shared_ptr<rt::DisplayObject>>& objects, rt::DisplayObjectContainer& container) {
    std::vector<std::shared_ptr<rt::DisplayObject>> listed;
    std::vector<int> slots;
    for (const auto& o : objects) {
        const int at = o ? container.getChildIndex(o) : -1;
        if (at < 0) continue;
        listed.push_back(o);
        slots.push_back(at);
    }
    std::sort(slots.begin(), slots.end());
    // Stable, so objects with equal y keep their order from the list given.
    std::stable_sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) { return a->y() < b->y(); });
    // The index is asked for again each time because every move shifts other children.
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (container.getChildIndex(listed[i]) != slots[i]) container.setChildIndex(listed[i], slots[i]);
}

// A quarter turn clockwise: each column, read from the bottom row up, becomes a row, so {{1, 2},
// {3, 4}} gives {{3, 1}, {4, 2}}. The last row sets the width; shorter rows are filled with 0 and
// longer ones are cut.
std::vector<std::vector<int>> UtilityExtra::around2dArray(const std::vector<std::vector<double>>& grid) {
    std::vector<std::vector<int>> out;
    if (grid.empty()) return out;
    const std::size_t width = grid.back().size();
    for (std::size_t c = 0; c < width; ++c) {
        std::vector<int> row;
        for (auto r = grid.rbegin(); r != grid.rend(); ++r) row.push_back(c < r->size() ? cutToInt((*r)[c]) : 0);
        out.push_back(std::move(row));
    }
    return out;
}

// A quarter turn the other way: {{1, 2}, {3, 4}} gives {{2, 4}, {1, 3}}. The first row sets the
// width, and each row is counted from its own end, so {{1, 2, 3}, {4}} gives {{3, 4}, {2, 0}, {1,
// 0}}.
std::vector<std::vector<int>> UtilityExtra::around2dArrayReverse(const std::vector<std::vector<double>>& grid) {
    std::vector<std::vector<int>> out;
    if (grid.empty()) return out;
    const std::size_t width = grid.front().size();
    for (std::size_t c = 0; c < width; ++c) {
        std::vector<int> row;
        for (const auto& r : grid) row.push_back(c < r.size() ? cutToInt(r[r.size() - 1 - c]) : 0);
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<std::shared_ptr<rt::Bitmap>> UtilityExtra::bitmapSlicer(const std::shared_ptr<rt::BitmapData>& bitmap,
                                                                     int columns, int rows) {
    std::vector<std::shared_ptr<rt::Bitmap>> out;
    if (!bitmap || columns < 1 || rows < 1) return out;
    // Kept as real numbers so that cutting errors do not add up over the tiles. A width of 10 in 3
    // columns gives tiles 3 pixels wide, read from 0, 3 and 6 and placed at 0, 3.33 and 6.67.
    // Tiles come out row by row, from left to right.
    const double tw = static_cast<double>(bitmap->width()) / columns;
    const double th = static_cast<double>(bitmap->height()) / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            auto tile = std::make_shared<rt::BitmapData>(static_cast<int>(tw), static_cast<int>(th),
                                                         bitmap->transparent(), 0);
            const int x0 = static_cast<int>(std::floor(c * tw));
            const int y0 = static_cast<int>(std::floor(r * th));
            for (int y = 0; y < tile->height(); ++y)
                for (int x = 0; x < tile->width(); ++x) tile->setPixel32(x, y, bitmap->getPixel32(x0 + x, y0 + y));
            auto shown = std::make_shared<rt::Bitmap>(tile, true);
            shown->setPosition(c * tw, r * th);
            out.push_back(std::move(shown));
        }
    }
    return out;
}

std::vector<std::shared_ptr<rt::Bitmap>> UtilityExtra::mcSlicer(const rt::DisplayObject& object, double width,
                                                                 double height, int columns, int rows) {
    auto picture = std::make_shared<rt::BitmapData>(static_cast<int>(width), static_cast<int>(height), true, 0);
    // Drawn without a matrix, so the object's own origin is the picture's top left corner, and
    // content at negative coordinates falls outside.
    picture->draw(object);
    return bitmapSlicer(picture, columns, rows);
}

SaveList UtilityExtra::toArray(const SaveValue& value) {
    if (value.isText()) {
        SaveList out;
        const std::string& t = value.text();
        for (std::size_t i = 0; i < t.size();) {
            // Steps by whole UTF-8 sequences, so a character of several bytes stays one element:
            // "aぴ" gives two.
            const std::size_t n = rt::utf8::sequenceLength(t, i);
            out.emplace_back(t.substr(i, n));
            i += n;
        }
        return out;
    }
    return std::visit(
        [](const auto& x) -> SaveList {
            using X = std::decay_t<decltype(x)>;
            // A plain list is copied one level deep, and containers inside it stay shared with the
            // value. The next branch picks the typed vectors, as only shared pointers have an
            // element_type; numbers, Booleans, null and undefined give an empty list.
            if constexpr (std::is_same_v<X, std::shared_ptr<SaveList>>) return *x;
            else if constexpr (requires { typename X::element_type::value_type; }) return elementsOf(*x);
            else return {};
        },
        value.storage());
}

SaveValue UtilityExtra::clone(const SaveValue& value) { return ObjectCodec::clone(value); }

unsigned UtilityExtra::getDigit(double num) {
    double a = std::fabs(num);
    // Values below 10 leave here, which also keeps 0 away from the logarithm. The sign and the
    // fraction do not count: -999.9 gives 3.
    if (!std::isfinite(a) || a < 10) return 1;
    a = std::floor(a);
    // Counted exactly: the logarithm alone gives 3 for 1000.
    auto digits = static_cast<unsigned>(std::floor(std::log10(a))) + 1;
    // The logarithm can also round up: for 999999999999999 it gives 15 and so an estimate of 16,
    // which this test brings back to 15.
    if (std::pow(10.0, digits - 1) > a) --digits;
    else if (std::pow(10.0, digits) <= a) ++digits;
    return digits;
}

}  // namespace mofu
