/*
 * Holds the model texts that the lookup, the notch list and the Dynamic Island list all share. A
 * text returned for an identifier can be compared directly with these constants or handed to the
 * two feature checks. The class has static members only, and its constants view string literals,
 * so they stay valid for the whole run.
 */
#pragma once

#include <string>
#include <string_view>

namespace mofu {

// Apple model identifiers ("iPhone15,2") to model texts ("iphone_14_pro"), and which models have a
// notch or a Dynamic Island.
class IosHardware {
public:
    // Also what the feature checks may be given after a failed lookup; both then answer false.
    static constexpr std::string_view Unknown = "unknown";

    // The table and both feature lists refer to these names, so changing a text here changes it
    // there as well. Code that stores or compares the plain text would have to follow.
    static constexpr std::string_view iPhone_16_Pro_Max = "iphone_16_pro_max";
    static constexpr std::string_view iPhone_16_Pro = "iphone_16_pro";
    static constexpr std::string_view iPhone_16_Plus = "iphone_16_plus";
    static constexpr std::string_view iPhone_16 = "iphone_16";
    static constexpr std::string_view iPhone_15_Pro_Max = "iphone_15_pro_max";
    // The model number is not the major number of the identifier: this one is iPhone16,1, while
    // iPhone15,4 is iphone_15.
    static constexpr std::string_view iPhone_15_Pro = "iphone_15_pro";
    static constexpr std::string_view iPhone_15_Plus = "iphone_15_plus";
    static constexpr std::string_view iPhone_15 = "iphone_15";
    static constexpr std::string_view iPhone_14_Pro_Max = "iphone_14_pro_max";
    // Within this generation only the two Pro models are in the Dynamic Island list; iphone_14 and
    // iphone_14_plus have just the notch.
    static constexpr std::string_view iPhone_14_Pro = "iphone_14_pro";
    static constexpr std::string_view iPhone_14_Plus = "iphone_14_plus";
    static constexpr std::string_view iPhone_14 = "iphone_14";
    // Shares major number 14 with the iPhone 13 models but is in neither feature list, so a
    // feature cannot be worked out from the major number.
    static constexpr std::string_view iPhone_SE_3rd = "iphone_se_3rd";
    static constexpr std::string_view iPhone_13 = "iphone_13";
    static constexpr std::string_view iPhone_13_Mini = "iphone_13_mini";
    static constexpr std::string_view iPhone_13_Pro_Max = "iphone_13_pro_max";
    static constexpr std::string_view iPhone_13_Pro = "iphone_13_pro";
    static constexpr std::string_view iPhone_12_Pro_Max = "iphone_12_pro_max";
    static constexpr std::string_view iPhone_12_Pro = "iphone_12_pro";
    static constexpr std::string_view iPhone_12 = "iphone_12";
    static constexpr std::string_view iPhone_12_Mini = "iphone_12_mini";
    static constexpr std::string_view iPhone_SE_2nd = "iphone_se_2nd";
    static constexpr std::string_view iPhone_11_Pro_Max = "iphone_11_pro_max";
    static constexpr std::string_view iPhone_11_Pro = "iphone_11_pro";
    static constexpr std::string_view iPhone_11 = "iphone_11";
    static constexpr std::string_view iPhone_XR = "iphone_xr";
    // Reached from two identifiers, iPhone11,4 and iPhone11,6, which sit in separate rows because
    // 11,5 is not in the table.
    static constexpr std::string_view iPhone_XS_Max = "iphone_xs_max";
    static constexpr std::string_view iPhone_XS = "iphone_xs";
    // The oldest model in the notch list. iPhone10,3 and iPhone10,6 lead here, while the other
    // minors of major 10 are iPhone 8 models without a notch.
    static constexpr std::string_view iPhone_X = "iphone_x";
    static constexpr std::string_view iPhone_8_Plus = "iphone_8_plus";
    static constexpr std::string_view iPhone_8 = "iphone_8";
    static constexpr std::string_view iPhone_7_Plus = "iphone_7_plus";
    static constexpr std::string_view iPhone_7 = "iphone_7";
    // The first generation carries no ordinal, unlike iphone_se_2nd and iphone_se_3rd, so a search
    // for the shorter text as a prefix would match all three.
    static constexpr std::string_view iPhone_SE = "iphone_se";
    static constexpr std::string_view iPhone_6s_Plus = "iphone_6s_plus";
    static constexpr std::string_view iPhone_6s = "iphone_6s";
    static constexpr std::string_view iPhone_6_Plus = "iphone_6_plus";
    static constexpr std::string_view iPhone_6 = "iphone_6";
    static constexpr std::string_view iPhone_5s = "iphone_5s";
    static constexpr std::string_view iPhone_5c = "iphone_5c";
    static constexpr std::string_view iPhone_5 = "iphone_5";
    static constexpr std::string_view iPhone_4s = "iphone_4s";
    static constexpr std::string_view iPhone_4 = "iphone_4";
    static constexpr std::string_view iPhone_3GS = "iphone_3gs";
    // The oldest iPhone in the table, from iPhone1,2; "iPhone1,1" gives the unknown text.
    static constexpr std::string_view iPhone_3G = "iphone_3g";

    // The screen size keeps its point in the text, "12.9", while the constant's name has to drop
    // it. None of the iPad texts is in the notch or Dynamic Island list.
    static constexpr std::string_view iPad_Pro_129_6th = "ipad_pro_12.9_6th";
    static constexpr std::string_view iPad_Pro_11_4th = "ipad_pro_11_4th";
    static constexpr std::string_view iPad_Mini_6th = "ipad_mini_6th";
    static constexpr std::string_view iPad_10th = "ipad_10th";
    static constexpr std::string_view iPad_Air_5th = "ipad_air_5th";
    static constexpr std::string_view iPad_Pro_129_5th = "ipad_pro_12.9_5th";
    static constexpr std::string_view iPad_Pro_11_3rd = "ipad_pro_11_3rd";
    static constexpr std::string_view iPad_Air_4th = "ipad_air_4th";
    static constexpr std::string_view iPad_9th = "ipad_9th";
    static constexpr std::string_view iPad_8th = "ipad_8th";
    static constexpr std::string_view iPad_Air_3rd = "ipad_air_3rd";
    static constexpr std::string_view iPad_Mini_5th = "ipad_mini_5th";
    static constexpr std::string_view iPad_Pro_129_4th = "ipad_pro_12.9_4th";
    static constexpr std::string_view iPad_Pro_11_2nd = "ipad_pro_11_2nd";
    static constexpr std::string_view iPad_Pro_129_3rd = "ipad_pro_12.9_3rd";
    static constexpr std::string_view iPad_Pro_11_1st = "ipad_pro_11_1st";
    static constexpr std::string_view iPad_7th = "ipad_7th";
    static constexpr std::string_view iPad_6th = "ipad_6th";
    static constexpr std::string_view iPad_Pro_105_1st = "ipad_pro_10.5_1st";
    static constexpr std::string_view iPad_Pro_129_2nd = "ipad_pro_12.9_2nd";
    static constexpr std::string_view iPad_5th = "ipad_5th";
    static constexpr std::string_view iPad_Pro_129_1st = "ipad_pro_12.9_1st";
    static constexpr std::string_view iPad_Pro_97_1st = "ipad_pro_9.7_1st";
    // This model and the Mini 3 and 4 end in a plain number, where their neighbours use an ordinal
    // such as "1st", so the texts cannot be built by one pattern.
    static constexpr std::string_view iPad_Air_2 = "ipad_air_2";
    static constexpr std::string_view iPad_Mini_4 = "ipad_mini_4";
    static constexpr std::string_view iPad_Mini_3 = "ipad_mini_3";
    static constexpr std::string_view iPad_Mini_2nd = "ipad_mini_2nd";
    static constexpr std::string_view iPad_Air_1st = "ipad_air_1st";
    static constexpr std::string_view iPad_4th = "ipad_4th";
    static constexpr std::string_view iPad_3rd = "ipad_3rd";
    static constexpr std::string_view iPad_Mini_1st = "ipad_mini_1st";
    // Covers four identifiers, iPad2,1 to iPad2,4; the minors after them belong to ipad_mini_1st.
    static constexpr std::string_view iPad_2 = "ipad_2";
    static constexpr std::string_view iPad_1st = "ipad_1st";

    // The model text of an identifier; "unknown" for anything the table does not hold.
    static std::string find(std::string_view identifier);
    // Takes the text that find returns. True for the Dynamic Island models too, so ask
    // hasDynamicIsland first where the two need different treatment.
    static bool hasNotch(std::string_view model);
    // True for iphone_14_pro, iphone_14_pro_max and the iPhone 15 and 16 models listed above.
    static bool hasDynamicIsland(std::string_view model);
    // Every identifier the table knows, in table order (for tests and the device report).
    static std::size_t identifierCount();
};

}  // namespace mofu
