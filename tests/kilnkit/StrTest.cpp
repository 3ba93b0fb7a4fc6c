/*
 * Checks the string helpers in Str: padding, digit grouping, trimming, line breaks, replacing,
 * dates, durations, colours and a few small ones. Most tests run a table of inputs against exact
 * wanted text. Trimming is also compared with slowTrim(), a plain reference scanner, on
 * pseudo-random text. The date test replaces the process-wide local offset, so it runs under the
 * StrTest fixture, which resets static state afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "kilnkit/core/ResetStatics.h"
#include "kilnkit/utility/Str.h"

namespace mofu {
namespace {

const std::string IDEO = "\xE3\x80\x80";  // U+3000

// An offset given to Str::setLocalOffset() outlives the test that set it, so tests that call it
// belong under this fixture. The others use plain TEST.
struct StrTest : ::testing::Test {
    void TearDown() override { resetAllStatics(); }
};

// The width is a minimum counted in characters: 1.5 is three characters long and gets one zero to
// reach 4, while 1234 passes through a width of 3 whole.
TEST(StrPadding, ZeroPaddingNeverCuts) {
    const std::tuple<double, unsigned, const char*> cases[] = {
        {7, 3, "007"}, {12, 2, "12"}, {1234, 3, "1234"}, {1000, 3, "1000"}, {-5, 3, "0-5"}, {1.5, 4, "01.5"},
    };
    for (auto [v, d, want] : cases) EXPECT_EQ(Str::zeroPadding(v, d), want) << want;
    EXPECT_EQ(Str::padding("ab", 4, "*"), "**ab");
}

// Digits after the decimal point form a run of their own and are grouped from the right as well,
// so 5678 becomes 5,678. In 1e+21 no run is longer than three.
TEST(StrNumberFormat, GroupsEveryRunOfDigits) {
    const std::pair<double, const char*> cases[] = {
        {1234567, "1,234,567"}, {999, "999"},          {-1234, "-1,234"},
        {50000000, "50,000,000"}, {1234.5678, "1,234.5,678"}, {1e21, "1e+21"},
    };
    for (auto [v, want] : cases) EXPECT_EQ(Str::numberFormat(v), want) << want;
}

TEST(StrTrim, LinesLoseTheirEdgesAndEmptyLinesJoin) {
    struct Case {
        std::string given, trimmed, all;
    };
    // In "x\n\ny" the first break is dropped because another break ends the blank run, and the
    // second because it then stands at the start of a line, which joins the lines. In "a\n \nb"
    // the last break follows a space instead, so it stays. The third column passes true, which
    // removes inner blanks and bars too.
    const Case cases[] = {
        {"  a  ", "a", "a"},
        {"a \n b", "a\nb", "ab"},
        {"a\r\nb", "a\nb", "ab"},
        {"x\n\ny", "xy", "xy"},
        {"a\n \nb", "a\nb", "ab"},
        {"a\r\n\r\nb", "a\nb", "ab"},
        {"a | b", "a | b", "ab"},
        {IDEO + "a" + IDEO, "a", "a"},
        {"a\tb", "a\tb", "ab"},
        {"|12345678 ", "12345678", "12345678"},
        {"\n\nab\n", "ab", "ab"},
        {"|abc|", "abc", "abc"},
        {"a\f\nb", "a\nb", "ab"},
        {"a\n  b  \nc", "a\nb\nc", "abc"},
        {"", "", ""},
        {" \n\t ", "", ""},
        {"日本 語", "日本 語", "日本語"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Str::trim(c.given), c.trimmed) << c.given;
        EXPECT_EQ(Str::trim(c.given, true), c.all) << c.given;
    }
}

TEST(StrTrim, LongBlankRunsStayLinear) {
    // The blanks stand inside a line, so none may go. A scan that started over at each blank would
    // take about 20 billion steps here.
    const std::string text = "a" + std::string(200000, ' ') + "b";
    EXPECT_EQ(Str::trim(text), text);
}

// The three scanning rules taken literally, one position at a time.
std::string slowTrim(const std::string& t) {
    // Works on single bytes, so the three-byte U+3000 is left to the table above.
    auto inSet = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '|'; };
    std::string out;
    std::size_t pos = 0;
    while (pos < t.size()) {
        std::size_t end = pos;
        while (end < t.size() && inSet(t[end])) ++end;
        // Rule one: a blank run at the start of the text or just after a line break is dropped
        // whole, further breaks included.
        if (end > pos && (pos == 0 || t[pos - 1] == '\n')) {
            pos = end;
            continue;
        }
        // Rule two: drop up to the furthest point of the run where a line or the text ends. The
        // search starts at pos + 1, so 0 can mean that no such point was found, and a lone break
        // before a letter is kept.
        std::size_t best = 0;
        for (std::size_t j = pos + 1; j <= end; ++j)
            if (j == t.size() || t[j] == '\n') best = j;
        if (best) {
            pos = best;
            continue;
        }
        // Rule three: a byte that neither rule drops is copied, and the scan moves on by one.
        out += t[pos++];
    }
    return out;
}

TEST(StrTrim, MatchesTheScanRulesOnMixedText) {
    const char alphabet[] = {'a', 'b', ' ', '\n', '\r', '|', '\t'};
    // A fixed seed gives the same texts in each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int length = static_cast<int>(seed % 12);
        for (int i = 0; i < length; ++i) {
            seed = seed * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after short cycles, so the letter is picked
            // from the upper half.
            text += alphabet[(seed >> 16) % sizeof alphabet];
        }
        // Without this extra step a length of 0 would leave the seed unchanged, and the remaining
        // rounds would test nothing but empty text.
        seed = seed * 1664525u + 1013904223u;
        ASSERT_EQ(Str::trim(text), slowTrim(text)) << testing::PrintToString(text);
    }
}

// A carriage return next to a line feed merges into one break on either side, while two line feeds
// stay two. The optional second argument is written in place of each break.
TEST(StrLineBreaks, NormalizeInFourPasses) {
    const std::pair<const char*, const char*> cases[] = {
        {"a\r\n\rb", "a\nb"}, {"a\n\rb", "a\nb"}, {"a\rb", "a\nb"}, {"a\r\nb\r\n", "a\nb\n"}, {"a\n\nb", "a\n\nb"},
    };
    for (auto [given, want] : cases) EXPECT_EQ(Str::normalizeCRLF(given), want) << want;
    EXPECT_EQ(Str::normalizeCRLF("a\r\nb\nc", "<br>"), "a<br>b<br>c");
}

// Spaces, U+3000 and line breaks go from both ends, but tabs stay, and breaks inside the text are
// untouched.
TEST(StrLineBreaks, TrimLineBreaksKeepsALeadingTab) {
    EXPECT_EQ(Str::trimLineBreaks("\n\tabc \n"), "\tabc");
    EXPECT_EQ(Str::trimLineBreaks(IDEO + "\r\n a\n\nb\n " + IDEO), "a\n\nb");
    EXPECT_EQ(Str::trimLineBreaks(" \n "), "");
    EXPECT_EQ(Str::trimLineBreaks("a\t"), "a\t");
}

// The scan runs from the left and goes on behind the inserted text, so a replacement that contains
// the search text is not replaced again. An empty search text changes nothing.
TEST(StrReplaceAll, NeverOverlaps) {
    EXPECT_EQ(Str::replaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Str::replaceAll("名前\nです\n", "\n", ""), "名前です");
    EXPECT_EQ(Str::replaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(Str::replaceAll("abab", "ab", "abab"), "abababab");
}

TEST(StrReplaceFirst, OnlyTheFirstOccurrence) {
    EXPECT_EQ(Str::replaceFirst("a@b@c", "@", "\n"), "a\nb@c");
    EXPECT_EQ(Str::replaceFirst("CREATE TABLE t", "CREATE TABLE", "CREATE TABLE IF NOT EXISTS"), "CREATE TABLE IF NOT EXISTS t");
    EXPECT_EQ(Str::replaceFirst("abc", "x", "y"), "abc");
    EXPECT_EQ(Str::replaceFirst("abc", "", "x"), "abc");
}

TEST_F(StrTest, DateFormatUsesTheLocalTimeZone) {
    using namespace std::chrono;
    // 2024-03-07 00:05:02 UTC is 09:05:02 in Japan.
    const sys_seconds moment = sys_days{year{2024} / 3 / 7} + minutes{5} + seconds{2};
    // The hook is handed the moment and returns the offset to add to UTC, which makes the result
    // independent of the machine's own zone.
    Str::setLocalOffset([](system_clock::time_point) { return hours{9}; });
    EXPECT_EQ(Str::dateFormat(moment), "2024-03-07 09:05:02");
    EXPECT_EQ(Str::dateFormat(moment, "MM/dd HH:mm:ss"), "03/07 09:05:02");
    EXPECT_EQ(Str::dateFormat(moment, "yyyy/MM/dd HH:mm:ss"), "2024/03/07 09:05:02");
    // A plain number is read as milliseconds since 1970, here the same moment as above.
    EXPECT_EQ(Str::dateFormat(1709769902000.0), "2024-03-07 09:05:02");

    // A day boundary in local time, not in UTC.
    Str::setLocalOffset([](system_clock::time_point) { return hours{-5}; });
    // Five hours before 00:05 is 19:05 of the previous day, so the date must change along with the
    // hour.
    EXPECT_EQ(Str::dateFormat(moment, "yyyy-MM-dd HH"), "2024-03-06 19");
    EXPECT_EQ(Str::dateFormat(moment, "[yyyy] x"), "[2024] x");
}

// Leaving out the hours drops them and does not carry them into the minutes: 3725 s is 01:02:05
// and becomes 02:05. Fractions are cut off, so 59.9 stays at 59.
TEST(StrSecToTimeString, FieldsAndFlags) {
    struct Case {
        double seconds;
        const char *full, *noHour, *noSec;
    };
    const Case cases[] = {
        {0, "00:00:00", "00:00", "00:00"},       {59, "00:00:59", "00:59", "00:00"},
        {754, "00:12:34", "12:34", "00:12"},     {3599, "00:59:59", "59:59", "00:59"},
        {3600, "01:00:00", "00:00", "01:00"},    {3725, "01:02:05", "02:05", "01:02"},
        {360000, "100:00:00", "00:00", "100:00"}, {59.9, "00:00:59", "00:59", "00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Str::secToTimeString(c.seconds), c.full) << c.seconds;
        EXPECT_EQ(Str::secToTimeString(c.seconds, ":", false), c.noHour) << c.seconds;
        EXPECT_EQ(Str::secToTimeString(c.seconds, ":", true, false), c.noSec) << c.seconds;
    }
    EXPECT_EQ(Str::secToTimeString(3725, "-", false, true), "02-05");
    // Negative counts wrap as unsigned 32-bit values; NaN reads as 0.
    EXPECT_EQ(Str::secToTimeString(-1), "1193046:28:15");
    EXPECT_EQ(Str::secToTimeString(std::nan("")), "00:00:00");
}

// Six digits are a minimum, so 0x1000000 prints seven. Reading takes hex after "#" and decimal
// without it; unreadable text gives 0, the same value as black.
TEST(StrColor, CodesBothWays) {
    EXPECT_EQ(Str::uintToColor(0xF3981D), "#f3981d");
    EXPECT_EQ(Str::uintToColor(255), "#0000ff");
    EXPECT_EQ(Str::uintToColor(0), "#000000");
    EXPECT_EQ(Str::uintToColor(0x1000000), "#1000000");
    EXPECT_EQ(Str::colorToUint("#FF00FF"), 0xFF00FFu);
    EXPECT_EQ(Str::colorToUint("#dd553e"), 0xDD553Eu);
    EXPECT_EQ(Str::colorToUint("123"), 123u);
    EXPECT_EQ(Str::colorToUint("#GG0000"), 0u);
    EXPECT_EQ(Str::colorToUint("red"), 0u);
}

TEST(StrUnused, SmallHelpers) {
    EXPECT_EQ(Str::emptyToNull(std::string()), std::nullopt);
    EXPECT_EQ(Str::emptyToNull(std::string("a")), "a");
    EXPECT_EQ(Str::nullToEmpty(std::nullopt), "");
    EXPECT_TRUE(Str::isNullOrEmpty(std::nullopt));
    EXPECT_TRUE(Str::isNullOrEmpty(std::string()));
    EXPECT_FALSE(Str::isNullOrEmpty(std::string(" ")));
    EXPECT_EQ(Str::repeat("ab", 3), "ababab");
    EXPECT_EQ(Str::repeat("ab", 0), "");
    // The piece between two adjacent commas is kept as an empty string, so positions do not shift.
    EXPECT_EQ(Str::splitAndTrim(" a , b ,,c "), (std::vector<std::string>{"a", "b", "", "c"}));
    // Not a plain shift to the full-width block: "~" turns into U+FFE3, the backslash into U+FFE5,
    // the quotes into curly ones, and the full stop stays as it is.
    EXPECT_EQ(Str::halfToFull("A1 ~.\\'\""), "\xEF\xBC\xA1\xEF\xBC\x91" + IDEO + "\xEF\xBF\xA3." +
                                                  "\xEF\xBF\xA5\xE2\x80\x99\xE2\x80\x9D");
    EXPECT_EQ(Str::halfToFull("あ}"), "あ\xEF\xBD\x9D");
    // A placeholder without a matching argument stays in the text as written.
    EXPECT_EQ(Str::format(std::string("{0}-{1}-{0}{2}"), {"a", "b"}), "a-b-a{2}");
    EXPECT_EQ(Str::format(std::nullopt, {"a"}), "");
}

// Each letter stands for a factor of 1000, starting with A for 1. Z is 1e75, so 1e78 would be
// 1000Z and is held at 999.99Z.
TEST(StrUnused, NumToAlphabetFormat) {
    const std::pair<double, const char*> cases[] = {
        {1234, "1.23B"}, {999, "999.00A"}, {0.5, "0.50A"}, {1e6, "1.00C"}, {1e80, "999.99Z"}, {1e78, "999.99Z"},
    };
    for (auto [v, want] : cases) EXPECT_EQ(Str::numToAlphabetFormat(v), want) << want;
}

}  // namespace
}  // namespace mofu
