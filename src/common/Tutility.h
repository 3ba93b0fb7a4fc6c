#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "common/TutilityExtra.h"

namespace rt {
class BitmapData;
class DisplayObject;
}  // namespace rt

namespace mofu {

// The big-number display form shared by every screen.
class Tutility : public TutilityExtra {
public:
    static constexpr std::size_t UNIT_COUNT = 52;
    // "A" for the plain value, then one unit per factor of 1000: "B" to "Z", "AA" to "AZ".
    static const std::array<std::string_view, UNIT_COUNT> siArray;
    // At most this many divisions by 1000, so the unit never leaves the table.
    static constexpr int MAX_DIVISIONS = 51;

    // Integer part (with "-" for a negative value), two fraction digits cut, not rounded, and the unit.
    using MoneyText = std::array<std::string, 3>;
    // 1234.5 gives {"1", "23", "B"}; above 999.00 of a unit shows 999.99; NaN gives {"NaN", "00", "A"},
    // infinity {"999", "99", "AZ"}. With spaceFlg the integer part is filled with blanks to three
    // characters in front.
    static MoneyText convertMoneyStyle(double value, bool spaceFlg = false);
    static constexpr std::string_view MONEY_COLOR = "#DD553E";
    // The big-number form as markup: `prefix`, the integer part, a point, the two decimals (in
    // `numberColor` when one is given), then the unit in `unitColor` (the money colour unless told; none
    // when empty). The one builder of this text for every screen.
    static std::string convertMoneyMarkup(double value, const std::string& prefix = "", std::string_view numberColor = {},
                                          std::string_view unitColor = MONEY_COLOR);

    // The region (posX, posY, width, height) of the clip's own space, scaled, as a new transparent
    // picture; the clip's own place, scale and colour on screen do not apply.
    static std::shared_ptr<rt::BitmapData> mcToBitmapData(const rt::DisplayObject& mc, double posX, double posY,
                                                          double width, double height, double scale);
};

}  // namespace mofu
