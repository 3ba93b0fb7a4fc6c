/*
 * Pins how an amount is cut into an integer part, two digits and a unit letter. Fixed tables cover
 * the units, the rounding of binary division, the clamp, negative amounts and the blank padding. A
 * second, slower calculation in byNumberText then has to agree with convertMoneyStyle over a wide
 * seeded spread. Many expected values look one hundredth too low; they are what double arithmetic
 * yields and must not be tidied up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "common/Tutility.h"
#include "kilnkit/utility/NumberText.h"

namespace mofu {
namespace {

// One amount with the three texts expected for it, in the order of the result array.
struct MoneyCase {
    double value;
    const char* integer;
    const char* fraction;
    const char* unit;
};

void expectMoney(const MoneyCase& c, bool spaceFlg = false) {
    const auto got = Tutility::convertMoneyStyle(c.value, spaceFlg);
    // Each check prints the amount, since the tables run through one shared helper and the line
    // number alone would not name the failing row.
    EXPECT_EQ(got[0], c.integer) << c.value;
    EXPECT_EQ(got[1], c.fraction) << c.value;
    EXPECT_EQ(got[2], c.unit) << c.value;
}

TEST(ConvertMoneyStyle, CutsToTwoDigitsAndClampsAboveNineNineNine) {
    // The cut comes first and the clamp second. 999.004 is cut to 999.00, which is not above 999
    // and stays; 999.01 is above it and shows as 999.99. 123456 is divided once to 123.456 and cut
    // to 123.45.
    const MoneyCase cases[] = {
        {0, "0", "00", "A"},          {0.004, "0", "00", "A"},    {0.01, "0", "01", "A"},
        {0.07, "0", "07", "A"},       {12.3, "12", "30", "A"},     {999, "999", "00", "A"},
        {999.004, "999", "00", "A"},  {999.01, "999", "99", "A"},  {999.5, "999", "99", "A"},
        {999.999, "999", "99", "A"},  {1000, "1", "00", "B"},      {1001, "1", "00", "B"},
        {123456, "123", "45", "B"},   {999999, "999", "99", "B"},  {1e6, "1", "00", "C"},
        {1.5e6, "1", "50", "C"},      {-0.0, "0", "00", "A"},
    };
    for (const auto& c : cases) expectMoney(c);
}

TEST(ConvertMoneyStyle, BinaryReductionCanComeOutOneHundredthLower) {
    // 1150 becomes 1.15, but 1.15 x 100 is 114.99999999999999 in binary, so rounding down gives
    // 114 and the text 1.14. In the same way 2.55 x 100 falls just short of 255.
    const MoneyCase cases[] = {
        {1150, "1", "14", "B"},
        {2.55e6, "2", "54", "C"},
        // 24 divisions leave just under 1000, so the 25th does not happen.
        {1e75, "999", "99", "Y"},
    };
    for (const auto& c : cases) expectMoney(c);
}

TEST(ConvertMoneyStyle, EveryUnitFromAToAZ) {
    // 123.45 x 1000^n for each n; the few "44"s are the binary reduction at work.
    const MoneyCase cases[] = {
        {123.45e0, "123", "45", "A"},    {123.45e3, "123", "45", "B"},    {123.45e6, "123", "45", "C"},
        {123.45e9, "123", "45", "D"},    {123.45e12, "123", "45", "E"},   {123.45e15, "123", "45", "F"},
        {123.45e18, "123", "45", "G"},   {123.45e21, "123", "45", "H"},   {123.45e24, "123", "44", "I"},
        {123.45e27, "123", "44", "J"},   {123.45e30, "123", "45", "K"},   {123.45e33, "123", "45", "L"},
        {123.45e36, "123", "45", "M"},   {123.45e39, "123", "45", "N"},   {123.45e42, "123", "45", "O"},
        {123.45e45, "123", "45", "P"},   {123.45e48, "123", "45", "Q"},   {123.45e51, "123", "45", "R"},
        {123.45e54, "123", "45", "S"},   {123.45e57, "123", "45", "T"},   {123.45e60, "123", "45", "U"},
        {123.45e63, "123", "45", "V"},   {123.45e66, "123", "45", "W"},   {123.45e69, "123", "45", "X"},
        {123.45e72, "123", "45", "Y"},   {123.45e75, "123", "45", "Z"},   {123.45e78, "123", "45", "AA"},
        {123.45e81, "123", "45", "AB"},  {123.45e84, "123", "45", "AC"},  {123.45e87, "123", "45", "AD"},
        {123.45e90, "123", "45", "AE"},  {123.45e93, "123", "45", "AF"},  {123.45e96, "123", "45", "AG"},
        {123.45e99, "123", "45", "AH"},  {123.45e102, "123", "45", "AI"}, {123.45e105, "123", "45", "AJ"},
        {123.45e108, "123", "45", "AK"}, {123.45e111, "123", "45", "AL"}, {123.45e114, "123", "45", "AM"},
        {123.45e117, "123", "45", "AN"}, {123.45e120, "123", "45", "AO"}, {123.45e123, "123", "45", "AP"},
        {123.45e126, "123", "45", "AQ"}, {123.45e129, "123", "45", "AR"}, {123.45e132, "123", "45", "AS"},
        {123.45e135, "123", "45", "AT"}, {123.45e138, "123", "45", "AU"}, {123.45e141, "123", "45", "AV"},
        {123.45e144, "123", "45", "AW"}, {123.45e147, "123", "45", "AX"}, {123.45e150, "123", "45", "AY"},
        {123.45e153, "123", "45", "AZ"},
    };
    // Ties the table to the unit count, so a unit added without a row here stops the build.
    static_assert(std::size(cases) == Tutility::UNIT_COUNT);
    for (const auto& c : cases) expectMoney(c);
}

TEST(ConvertMoneyStyle, PowersOfAThousandLandOnTheUnitOrJustBelowIt) {
    // Whether 10^(3n) reaches its own unit depends on how the divisions round; where it falls short it
    // shows 999.99 of the unit before.
    const MoneyCase cases[] = {
        {1e9, "1", "00", "D"},     {1e30, "1", "00", "K"},    {1e33, "999", "99", "K"},
        {1e36, "1", "00", "M"},    {1e39, "999", "99", "M"},  {1e45, "999", "99", "O"},
        {1e60, "999", "99", "T"},  {1e66, "999", "99", "V"},  {1e72, "999", "99", "X"},
        {1e78, "999", "99", "Z"},  {1e81, "999", "99", "AA"}, {1e84, "1", "00", "AC"},
        {1e150, "1", "00", "AY"},  {1e153, "1", "00", "AZ"},
    };
    // For 1e33, ten divisions leave about 1000. The eleventh quotient comes out just under 1, so
    // the amount stays at K, where the cut and the clamp show 999.99.
    for (const auto& c : cases) expectMoney(c);
}

TEST(ConvertMoneyStyle, NeverLeavesTheUnitTable) {
    const double inf = std::numeric_limits<double>::infinity();
    // The number of divisions has to be capped, because infinity divided by 1000 stays infinite.
    // From 1e156 on, at least 1000 is left at the last unit and the clamp applies. NaN fails each
    // comparison, so it is neither divided nor clamped and keeps unit A.
    const MoneyCase cases[] = {
        {9.99999e155, "999", "99", "AZ"}, {1e156, "999", "99", "AZ"},
        {1e160, "999", "99", "AZ"},       {std::numeric_limits<double>::max(), "999", "99", "AZ"},
        {inf, "999", "99", "AZ"},         {std::nan(""), "NaN", "00", "A"},
    };
    for (const auto& c : cases) expectMoney(c);

    std::set<std::string> units(Tutility::siArray.begin(), Tutility::siArray.end());
    // A set drops duplicates, so a size of 52 also proves that no two units share a text.
    ASSERT_EQ(units.size(), 52u);
    // Multiplying by 7.3 lands at changing places inside the units, and the loop ends when the
    // value overflows to infinity, after some 360 steps.
    for (double v = 1e-3; std::isfinite(v); v *= 7.3)
        EXPECT_TRUE(units.count(Tutility::convertMoneyStyle(v)[2])) << v;
}

TEST(ConvertMoneyStyle, NegativeValuesAreNeverDividedAndCutDownwards) {
    // A negative quotient cannot reach 1, so the amount stays whole with unit A. Rounding goes
    // down, away from zero: -5.555 x 100 = -555.5 becomes -556 and shows as -5.56. For -0.5 the
    // sign survives in the integer part as "-0".
    const MoneyCase cases[] = {
        {-1500, "-1500", "00", "A"},
        {-5.555, "-5", "56", "A"},
        {-0.5, "-0", "50", "A"},
        {-1e9, "-1000000000", "00", "A"},
    };
    for (const auto& c : cases) expectMoney(c);
}

TEST(ConvertMoneyStyle, SpaceFlagFillsTheIntegerPartToThreeCharacters) {
    // The minus sign counts as one of the three characters, so -5 gets one blank where 5 gets two.
    // The fraction and the unit are not padded.
    const MoneyCase withBlanks[] = {
        {5, "  5", "00", "A"}, {12.3, " 12", "30", "A"}, {123456, "123", "45", "B"},
        {1500, "  1", "50", "B"}, {-5, " -5", "00", "A"}, {1e200, "999", "99", "AZ"},
    };
    for (const auto& c : withBlanks) expectMoney(c, true);
    expectMoney({5, "5", "00", "A"}, false);
}

// The amount's text written with the runtime's number form and split at the point, as the steps say.
Tutility::MoneyText byNumberText(double value) {
    double x = value;
    int n = 0;
    // The limit of 51 is the last index of siArray. It keeps the lookup inside the table and also
    // ends the loop for infinity.
    while (x / 1000 >= 1 && n < 51) {
        x /= 1000;
        ++n;
    }
    const double shown = std::floor(x * 100) / 100;
    const std::string text = numberToString(shown);
    const auto dot = text.find('.');
    std::string integer = text.substr(0, dot);
    // Whole amounts have no point in their text and need "00"; a single digit is filled on the
    // right, so 1.5 gives "50" and not "05".
    std::string fraction = dot == std::string::npos ? "00" : text.substr(dot + 1);
    if (fraction.size() < 2) fraction += "0";
    // The clamp tests the value after the cut, so 999.004 passes as 999.00. It sits after the
    // split but replaces its result.
    if (shown > 999) return {"999", "99", std::string(Tutility::siArray[n])};
    return {integer, fraction, std::string(Tutility::siArray[n])};
}

TEST(ConvertMoneyStyle, AgreesWithTheNumberTextOverAWideSpread) {
    // A fixed seed repeats the same amounts on each run, so a failure can be reproduced. Unsigned
    // overflow wraps modulo 2^64 by definition, and the top 53 bits scaled by 2^-53 give a double
    // from 0 up to but not including 1.
    std::uint64_t seed = 99;
    auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(seed >> 11) * 0x1.0p-53;
    };
    for (int i = 0; i < 200000; ++i) {
        // Magnitudes from 10^-4 to 10^18, both signs, plus whole and two-decimal amounts.
        double v = std::pow(10.0, next() * 22 - 4);
        // The remainders by 3 and by 2 combine over six rounds, so whole, two-decimal and
        // untouched amounts each occur with both signs. A small amount can become 0 here and then
        // -0.0 through the sign change.
        if (i % 3 == 0) v = std::floor(v);
        if (i % 3 == 1) v = std::floor(v * 100) / 100;
        if (i % 2 == 0) v = -v;
        // ASSERT stops at the first mismatch; otherwise one wrong rule could report thousands of
        // rows.
        ASSERT_EQ(Tutility::convertMoneyStyle(v), byNumberText(v)) << numberToString(v);
    }
}

TEST(ConvertMoneyStyle, UnitTableOrder) {
    EXPECT_EQ(Tutility::siArray[0], "A");
    EXPECT_EQ(Tutility::siArray[25], "Z");
    // AA follows Z directly, so index n is the unit reached after n divisions.
    EXPECT_EQ(Tutility::siArray[26], "AA");
    EXPECT_EQ(Tutility::siArray[51], "AZ");
}

// The one markup builder of the big-number form: the unit in the money colour unless told, the number in
// its own colour when given, and no font tag for an empty colour.
TEST(ConvertMoneyMarkup, ColoursTheUnitAndOptionallyTheNumber) {
    EXPECT_EQ(Tutility::convertMoneyMarkup(1234.5), "1.23<font color=\"#DD553E\">B</font>");
    EXPECT_EQ(Tutility::convertMoneyMarkup(5, "+"), "+5.00<font color=\"#DD553E\">A</font>");
    // The empty second argument is the prefix. The number's colour comes third and the unit's
    // fourth, and the two are independent: colouring the number leaves the unit's default colour
    // in place.
    EXPECT_EQ(Tutility::convertMoneyMarkup(5, "", "#FFFFFF"),
              "<font color=\"#FFFFFF\">5.00</font><font color=\"#DD553E\">A</font>");
    EXPECT_EQ(Tutility::convertMoneyMarkup(5, "", "", ""), "5.00A");
}

}  // namespace
}  // namespace mofu
