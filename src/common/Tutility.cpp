#include "common/Tutility.h"

#include <cmath>
#include <cstdint>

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

std::string Tutility::convertMoneyMarkup(double value, const std::string& prefix, std::string_view numberColor,
                                         std::string_view unitColor) {
    const MoneyText t = convertMoneyStyle(value, false);
    auto font = [](const std::string& text, std::string_view color) {
        return color.empty() ? text : "<font color=\"" + std::string(color) + "\">" + text + "</font>";
    };
    return prefix + font(t[0] + "." + t[1], numberColor) + font(t[2], unitColor);
}

Tutility::MoneyText Tutility::convertMoneyStyle(double value, bool spaceFlg) {
    double x = value;
    int n = 0;
    // Negative values and NaN never pass this test, so they are never divided.
    while (x / 1000 >= 1 && n < MAX_DIVISIONS) {
        x /= 1000;
        ++n;
    }

    // Cut, not rounded: the product is a 64-bit real first, then taken down to a whole number.
    const double cents = std::floor(x * 100);
    const double shown = cents / 100;

    MoneyText out;
    std::string& integer = out[0];
    std::string& fraction = out[1];
    out[2] = siArray[static_cast<std::size_t>(n)];

    // Above 999 of a unit (or past the last unit) the integer text would be replaced anyway.
    if (shown > 999) {
        integer = "999";
        fraction = "99";
        return out;
    }

    if (std::fabs(cents) < 1e15) {
        // Below 10^13 doubles are finer than a hundredth, so the shortest text of cents / 100 is exactly
        // the decimal cents / 100: split the whole number of cents instead of writing the real.
        const auto whole = static_cast<std::int64_t>(cents);
        const std::uint64_t magnitude = whole < 0 ? 0 - static_cast<std::uint64_t>(whole) : static_cast<std::uint64_t>(whole);
        const auto hundredths = static_cast<unsigned>(magnitude % 100);
        integer = whole < 0 ? "-" + std::to_string(magnitude / 100) : std::to_string(magnitude / 100);
        if (hundredths == 0) {
            fraction = kTwoZeros;
        } else {
            fraction.assign(1, static_cast<char>('0' + hundredths / 10));
            fraction += static_cast<char>('0' + hundredths % 10);
        }
    } else {
        // NaN, -Infinity and huge negative amounts: the runtime's number text, as it stands.
        const std::string text = numberToString(shown);
        const auto dot = text.find('.');
        integer = text.substr(0, dot);
        if (dot == std::string::npos) {
            fraction = kTwoZeros;
        } else {
            fraction = text.substr(dot + 1);
            if (fraction.size() < 2) fraction += kZero;
        }
    }
    if (spaceFlg) integer = Str::padding(std::move(integer), 3, kBlank);
    return out;
}

}  // namespace mofu

#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"

namespace mofu {

std::shared_ptr<rt::BitmapData> Tutility::mcToBitmapData(const rt::DisplayObject& mc, double posX, double posY,
                                                         double width, double height, double scale) {
    auto picture = std::make_shared<rt::BitmapData>(static_cast<int>(width * scale), static_cast<int>(height * scale),
                                                    true, 0x00FFFFFF);
    rt::Matrix m;
    m.translate(-posX, -posY);
    m.scale(scale, scale);
    picture->draw(mc, m, nullptr, nullptr, true);
    return picture;
}

}  // namespace mofu
