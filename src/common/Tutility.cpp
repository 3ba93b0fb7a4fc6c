#include "common/Tutility.h"

#include <cmath>

#include "kilnkit/utility/NumberText.h"
#include "kilnkit/utility/Str.h"

namespace mofu {

const std::array<std::string_view, Tutility::UNIT_COUNT> Tutility::siArray{
    "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",  "P",  "Q",  "R",
    "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH", "AI", "AJ",
    "AK", "AL", "AM", "AN", "AO", "AP", "AQ", "AR", "AS", "AT", "AU", "AV", "AW", "AX", "AY", "AZ",
};

namespace {
constexpr std::string_view kTwoZeros = "00";
constexpr std::string_view kZero = "0";
constexpr std::string_view kBlank = " ";
}  // namespace

Tutility::MoneyText Tutility::convertMoneyStyle(double value, bool spaceFlg) {
    double x = value;
    int n = 0;
    // Negative values and NaN never pass this test, so they are never divided.
    while (x / 1000 >= 1 && n < MAX_DIVISIONS) {
        x /= 1000;
        ++n;
    }

    // Cut, not rounded: the product is a 64-bit real first, then taken down to a whole number.
    const double shown = std::floor(x * 100) / 100;
    const std::string text = numberToString(shown);
    const auto dot = text.find('.');

    MoneyText out;
    std::string& integer = out[0];
    std::string& fraction = out[1];
    integer = text.substr(0, dot);
    if (spaceFlg) integer = Str::padding(std::move(integer), 3, kBlank);

    if (shown > 999) {
        integer = "999";
        fraction = "99";
    } else if (dot == std::string::npos) {
        fraction = kTwoZeros;
    } else {
        fraction = text.substr(dot + 1);
        if (fraction.size() < 2) fraction += kZero;
    }
    out[2] = siArray[static_cast<std::size_t>(n)];
    return out;
}

}  // namespace mofu
