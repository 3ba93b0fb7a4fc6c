/*
 * Turns an Apple identifier into a model text by splitting it into a family, a major and a minor
 * number and scanning a constant table of minor ranges. The notch and Dynamic Island questions are
 * answered from two separate lists, keyed by the model text and not by the identifier, so callers
 * go through the lookup first and pass its result on. Any input that does not parse, or that falls
 * between the ranges, ends as the unknown text, which is in neither list. Nothing here changes at
 * run time; a new device needs a table row and, where it applies, an entry in one or both lists.
 */
#include "kilnkit/utility/IosHardware.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace mofu {

namespace {

using H = IosHardware;

// One row covers the identifiers family + major + "," + every minor from `first` to `last`.
struct Row {
    // Needed because both families reuse the same numbers: 14,5 is iphone_13 in one and
    // ipad_pro_12.9_6th in the other.
    bool ipad;
    int major;
    // Both ends are included, so a single identifier has first equal to last.
    int first;
    int last;
    std::string_view model;
};

// The array size is deduced, so rows can be added freely. Ranges of one family and major do not
// overlap, which makes the row order irrelevant to the lookup; keep it so, since the first match
// wins. One model may own several rows, as iPhone 11,4 and 11,6 both give iphone_xs_max.
constexpr std::array kRows{
    Row{false, 17, 4, 4, H::iPhone_16_Pro_Max}, Row{false, 17, 3, 3, H::iPhone_16_Pro},
    Row{false, 17, 2, 2, H::iPhone_16_Plus},    Row{false, 17, 1, 1, H::iPhone_16},
    Row{false, 16, 2, 2, H::iPhone_15_Pro_Max}, Row{false, 16, 1, 1, H::iPhone_15_Pro},
    Row{false, 15, 5, 5, H::iPhone_15_Plus},    Row{false, 15, 4, 4, H::iPhone_15},
    Row{false, 15, 3, 3, H::iPhone_14_Pro_Max}, Row{false, 15, 2, 2, H::iPhone_14_Pro},
    Row{false, 14, 8, 8, H::iPhone_14_Plus},    Row{false, 14, 7, 7, H::iPhone_14},
    Row{false, 14, 6, 6, H::iPhone_SE_3rd},     Row{false, 14, 5, 5, H::iPhone_13},
    Row{false, 14, 4, 4, H::iPhone_13_Mini},    Row{false, 14, 3, 3, H::iPhone_13_Pro_Max},
    Row{false, 14, 2, 2, H::iPhone_13_Pro},     Row{false, 13, 4, 4, H::iPhone_12_Pro_Max},
    Row{false, 13, 3, 3, H::iPhone_12_Pro},     Row{false, 13, 2, 2, H::iPhone_12},
    Row{false, 13, 1, 1, H::iPhone_12_Mini},    Row{false, 12, 8, 8, H::iPhone_SE_2nd},
    Row{false, 12, 5, 5, H::iPhone_11_Pro_Max}, Row{false, 12, 3, 3, H::iPhone_11_Pro},
    Row{false, 12, 1, 1, H::iPhone_11},         Row{false, 11, 8, 8, H::iPhone_XR},
    Row{false, 11, 4, 4, H::iPhone_XS_Max},     Row{false, 11, 6, 6, H::iPhone_XS_Max},
    Row{false, 11, 2, 2, H::iPhone_XS},         Row{false, 10, 3, 3, H::iPhone_X},
    Row{false, 10, 6, 6, H::iPhone_X},          Row{false, 10, 2, 2, H::iPhone_8_Plus},
    Row{false, 10, 5, 5, H::iPhone_8_Plus},     Row{false, 10, 1, 1, H::iPhone_8},
    Row{false, 10, 4, 4, H::iPhone_8},          Row{false, 9, 2, 2, H::iPhone_7_Plus},
    Row{false, 9, 4, 4, H::iPhone_7_Plus},      Row{false, 9, 1, 1, H::iPhone_7},
    Row{false, 9, 3, 3, H::iPhone_7},           Row{false, 8, 4, 4, H::iPhone_SE},
    Row{false, 8, 2, 2, H::iPhone_6s_Plus},     Row{false, 8, 1, 1, H::iPhone_6s},
    Row{false, 7, 1, 1, H::iPhone_6_Plus},      Row{false, 7, 2, 2, H::iPhone_6},
    Row{false, 6, 1, 2, H::iPhone_5s},          Row{false, 5, 3, 4, H::iPhone_5c},
    Row{false, 5, 1, 2, H::iPhone_5},           Row{false, 4, 1, 1, H::iPhone_4s},
    Row{false, 3, 1, 3, H::iPhone_4},           Row{false, 2, 1, 1, H::iPhone_3GS},
    Row{false, 1, 2, 2, H::iPhone_3G},

    Row{true, 14, 5, 6, H::iPad_Pro_129_6th},   Row{true, 14, 3, 4, H::iPad_Pro_11_4th},
    Row{true, 14, 1, 2, H::iPad_Mini_6th},      Row{true, 13, 18, 19, H::iPad_10th},
    Row{true, 13, 16, 17, H::iPad_Air_5th},     Row{true, 13, 8, 11, H::iPad_Pro_129_5th},
    Row{true, 13, 4, 7, H::iPad_Pro_11_3rd},    Row{true, 13, 1, 2, H::iPad_Air_4th},
    Row{true, 12, 1, 2, H::iPad_9th},           Row{true, 11, 6, 7, H::iPad_8th},
    Row{true, 11, 3, 4, H::iPad_Air_3rd},       Row{true, 11, 1, 2, H::iPad_Mini_5th},
    Row{true, 8, 11, 12, H::iPad_Pro_129_4th},  Row{true, 8, 9, 10, H::iPad_Pro_11_2nd},
    Row{true, 8, 5, 8, H::iPad_Pro_129_3rd},    Row{true, 8, 1, 4, H::iPad_Pro_11_1st},
    Row{true, 7, 11, 12, H::iPad_7th},          Row{true, 7, 5, 6, H::iPad_6th},
    Row{true, 7, 3, 4, H::iPad_Pro_105_1st},    Row{true, 7, 1, 2, H::iPad_Pro_129_2nd},
    Row{true, 6, 11, 12, H::iPad_5th},          Row{true, 6, 7, 8, H::iPad_Pro_129_1st},
    Row{true, 6, 3, 4, H::iPad_Pro_97_1st},     Row{true, 5, 3, 4, H::iPad_Air_2},
    Row{true, 5, 1, 2, H::iPad_Mini_4},         Row{true, 4, 7, 9, H::iPad_Mini_3},
    Row{true, 4, 4, 6, H::iPad_Mini_2nd},       Row{true, 4, 1, 3, H::iPad_Air_1st},
    Row{true, 3, 4, 6, H::iPad_4th},            Row{true, 3, 1, 3, H::iPad_3rd},
    Row{true, 2, 5, 7, H::iPad_Mini_1st},       Row{true, 2, 1, 4, H::iPad_2},
    Row{true, 1, 1, 1, H::iPad_1st},
};

// The size is written out and must grow with the list. With too few entries the rest would be
// filled with empty views, and an empty model text would then count as a match.
constexpr std::array<std::string_view, 27> kNotch{
    H::iPhone_X,          H::iPhone_XS,     H::iPhone_XS_Max,     H::iPhone_XR,       H::iPhone_11,
    H::iPhone_11_Pro,     H::iPhone_11_Pro_Max, H::iPhone_12_Mini, H::iPhone_12,      H::iPhone_12_Pro,
    H::iPhone_12_Pro_Max, H::iPhone_13_Mini, H::iPhone_13,        H::iPhone_13_Pro,   H::iPhone_13_Pro_Max,
    H::iPhone_14,         H::iPhone_14_Plus, H::iPhone_14_Pro,    H::iPhone_14_Pro_Max, H::iPhone_15,
    H::iPhone_15_Plus,    H::iPhone_15_Pro,  H::iPhone_15_Pro_Max, H::iPhone_16,      H::iPhone_16_Plus,
    H::iPhone_16_Pro,     H::iPhone_16_Pro_Max,
};

// Each of these models is also in kNotch, so a model with a Dynamic Island answers yes to both
// questions.
constexpr std::array<std::string_view, 10> kDynamicIsland{
    H::iPhone_14_Pro, H::iPhone_14_Pro_Max, H::iPhone_15,     H::iPhone_15_Plus,    H::iPhone_15_Pro,
    H::iPhone_15_Pro_Max, H::iPhone_16,     H::iPhone_16_Plus, H::iPhone_16_Pro,    H::iPhone_16_Pro_Max,
};

// Reads the digits of `text` from `pos` up to `stop`, which must follow them; the whole text must be used.
bool readNumber(std::string_view text, std::size_t& pos, char stop, int& out) {
    const char* begin = text.data() + pos;
    const char* end = text.data() + text.size();
    // from_chars would accept a minus sign, so the first character must be a digit. This test also
    // catches a text that ends where the number should start.
    if (begin == end || *begin < '0' || *begin > '9') return false;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // A number too large for int ends here, so an identifier with an endless digit run is simply
    // unknown.
    if (ec != std::errc{}) return false;
    pos = static_cast<std::size_t>(ptr - text.data());
    // A stop of '\0' asks for the end of the text instead of a character, which turns down
    // "iPhone15,2x".
    if (stop == '\0') return pos == text.size();
    if (pos >= text.size() || text[pos] != stop) return false;
    // Steps over the stop character so that the next call starts on the minor number.
    ++pos;
    return true;
}

}  // namespace

// For "iPad13,5" the prefix sets pos to 4, the first read gives major 13 and leaves pos at 7, the
// second gives minor 5, and the iPad row 13, 4 to 7 yields "ipad_pro_11_3rd".
std::string IosHardware::find(std::string_view identifier) {
    bool ipad = false;
    std::size_t pos = 0;
    // rfind with position 0 looks at the start only, so this is a prefix test. It is
    // case-sensitive.
    if (identifier.rfind("iPhone", 0) == 0) {
        pos = 6;
    } else if (identifier.rfind("iPad", 0) == 0) {
        ipad = true;
        pos = 4;
    } else {
        return std::string(Unknown);
    }
    int major = 0, minor = 0;
    if (!readNumber(identifier, pos, ',', major) || !readNumber(identifier, pos, '\0', minor))
        return std::string(Unknown);
    // "iPhone03,1" is not an identifier Apple uses; only the plain digit form is in the table.
    const std::string canonical = std::string(ipad ? "iPad" : "iPhone") + std::to_string(major) + "," +
                                  std::to_string(minor);
    // Leading zeros are lost in parsing, so "iPhone15,02" would pass as 15,2 without this
    // comparison with the rebuilt text.
    if (canonical != identifier) return std::string(Unknown);
    for (const Row& row : kRows)
        if (row.ipad == ipad && row.major == major && minor >= row.first && minor <= row.last)
            return std::string(row.model);
    // Well-formed identifiers in a gap between ranges arrive here, for example "iPad13,3".
    return std::string(Unknown);
}

// Compares the whole model text, so an identifier such as "iPhone15,2" gives false even though its
// model is in the list.
bool IosHardware::hasNotch(std::string_view model) {
    return std::find(kNotch.begin(), kNotch.end(), model) != kNotch.end();
}

bool IosHardware::hasDynamicIsland(std::string_view model) {
    return std::find(kDynamicIsland.begin(), kDynamicIsland.end(), model) != kDynamicIsland.end();
}

// Counts identifiers and not rows: the iPad row 13, 8 to 11 adds 4.
std::size_t IosHardware::identifierCount() {
    std::size_t n = 0;
    for (const Row& row : kRows) n += static_cast<std::size_t>(row.last - row.first + 1);
    return n;
}

}  // namespace mofu
