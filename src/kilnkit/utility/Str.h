#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mofu {

// Small exact text helpers; their outputs reach the player and name assets, so every format is fixed.
// Texts are UTF-8; lengths and "characters" count code points.
class Str {
public:
    static constexpr std::string_view VERSION = "1.1.0";
    static constexpr std::string_view DEFAULT_DATE_PATTERN = "yyyy-MM-dd HH:mm:ss";

    // Pads in front with a one-character pad until `digits` long; never cuts.
    static std::string padding(std::string text, unsigned digits, std::string_view pad = " ");
    static std::string zeroPadding(double value, unsigned digits);
    // "," after every digit followed by a positive multiple of three digits up to a non-digit or the end.
    static std::string numberFormat(double value);

    // Removes blanks, tabs, line breaks, form feeds, U+3000 and "|" at the start and end of every line
    // (lines end at LF); with `all`, every such character anywhere.
    static std::string trim(std::string_view text, bool all = false);
    // CR LF, then LF CR, then CR, then LF, each replaced in its own pass.
    static std::string normalizeCRLF(std::string_view text, std::string_view replacement = "\n");
    // Blanks, U+3000, LF and CR at the very start and very end only; a leading tab stays.
    static std::string trimLineBreaks(std::string_view text);
    // Left to right, never overlapping. An empty search changes nothing.
    static std::string replaceAll(std::string_view text, std::string_view search, std::string_view replacement);
    // The first occurrence only. An empty search changes nothing.
    static std::string replaceFirst(std::string_view text, std::string_view search, std::string_view replacement);

    // yyyy, MM, dd, HH, mm and ss of the local time; every other character is copied.
    static std::string dateFormat(std::chrono::system_clock::time_point date,
                                  std::string_view pattern = DEFAULT_DATE_PATTERN);
    static std::string dateFormat(double epochMilliseconds, std::string_view pattern = DEFAULT_DATE_PATTERN);
    // The local time's offset from UTC at a moment. The default asks the system's time zone; tests fix it.
    using LocalOffset = std::function<std::chrono::seconds(std::chrono::system_clock::time_point)>;
    static void setLocalOffset(LocalOffset offset);
    static void reset();

    // The seconds as an unsigned 32-bit count (fraction dropped, negatives wrap): [hours:]minutes[:seconds].
    static std::string secToTimeString(double seconds, std::string_view delimiter = ":", bool useHour = true,
                                       bool useSec = true);
    // "#" and at least six lower-case hexadecimal digits.
    static std::string uintToColor(std::uint32_t value);
    // "#" read as "0x"; anything that is not a number gives 0.
    static std::uint32_t colorToUint(std::string_view code);

    static std::optional<std::string> emptyToNull(const std::optional<std::string>& text);
    static std::string nullToEmpty(const std::optional<std::string>& text);
    // True for no text and for the empty text.
    static bool isNullOrEmpty(const std::optional<std::string>& text);
    static std::string repeat(std::string_view text, unsigned count);
    static std::vector<std::string> splitAndTrim(std::string_view text, std::string_view delimiter = ",",
                                                 bool all = false);
    static std::string halfToFull(std::string_view text);
    // One letter per factor of 1000, "A" to "Z", two decimals cut: 1234 gives "1.23B".
    static std::string numToAlphabetFormat(double value);
    // "{0}", "{1}", ... replaced by the matching value; indexes without a value stay.
    static std::string format(const std::optional<std::string>& text, const std::vector<std::string>& values);
};

}  // namespace mofu
