/*
 * Checks Base64 and URL coding in both directions. Decoders report damaged input through an empty
 * optional, except formDecode(), which keeps what it can't read as plain text. Text cases compare
 * exact strings, and most encoded values are decoded again to show that nothing is lost.
 */
#include <gtest/gtest.h>

#include "kilnkit/utility/Base64.h"
#include "kilnkit/utility/UrlCoding.h"

namespace mofu {
namespace {

std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // The lengths 0 to 6 pass through the three padding cases: one leftover byte gives "==", two
    // give "=", none gives no padding. The binary row states its length because its first byte is
    // NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\x00\xff\xfe\x3e\x3f", 5), "AP/+Pj8="},  // both extra symbols
        {"モフ", "44Oi44OV"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(Base64::encode(plain), coded);
        auto back = Base64::decode(coded);
        ASSERT_TRUE(back) << coded;
        EXPECT_EQ(text(*back), plain);
    }
}

TEST(Base64, RoundTripsEveryByteValueWithoutLineBreaks) {
    std::vector<std::uint8_t> bytes(1000);
    // 7 shares no factor with 256, so the first 256 entries already hold each byte value once.
    // 1000 bytes leave one over after groups of three, which brings in padding too.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    const std::string coded = Base64::encode(bytes);
    EXPECT_EQ(coded.find('\n'), std::string::npos);
    EXPECT_EQ(Base64::decode(coded), bytes);
}

TEST(Base64, DecodingIsTolerantOfBlanksAndMissingPaddingButRefusesDamage) {
    EXPECT_EQ(text(*Base64::decode("Zm9v\r\nYmFy\n")), "foobar");
    EXPECT_EQ(text(*Base64::decode("Zm8")), "fo");
    EXPECT_EQ(text(*Base64::decode("Zg")), "f");
    // A single leftover character carries six bits, too few for a byte, so "Z" and "Zm9vY" fail.
    // Data after padding, surplus padding and the "-" and "_" of the URL alphabet fail too.
    for (const char* bad : {"Zm9v!", "Z", "Zm9vY", "Zg=a", "Zg===", "=Zg", "Zm9v-_", "Zm=9v"})
        EXPECT_FALSE(Base64::decode(bad)) << bad;
}

TEST(UrlCoding, PercentEncodingKeepsOnlyUnreservedBytes) {
    const std::pair<const char*, const char*> cases[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b+c&d=e/f?g#h%", "a%20b%2Bc%26d%3De%2Ff%3Fg%23h%25"},
        {"モフランド", "%E3%83%A2%E3%83%95%E3%83%A9%E3%83%B3%E3%83%89"},
        {"\n", "%0A"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(UrlCoding::percentEncode(plain), coded);
        EXPECT_EQ(UrlCoding::percentDecode(coded), plain);
    }
    EXPECT_EQ(UrlCoding::percentDecode("%e3%83%a2"), "モ");
    // A plus sign is a literal unless the second argument asks for the form rule, where it means a
    // space.
    EXPECT_EQ(UrlCoding::percentDecode("a+b"), "a+b");
    EXPECT_EQ(UrlCoding::percentDecode("a+b", true), "a b");
    for (const char* bad : {"%", "%4", "%zz", "a%G1"}) EXPECT_FALSE(UrlCoding::percentDecode(bad)) << bad;
}

TEST(UrlCoding, FormEncodingFollowsTheFormRules) {
    // Form rules differ from percentEncode(): a space becomes "+", "~" is escaped and "*" is kept.
    // The separators inside names and values must be escaped, or decoding would split the fields
    // elsewhere.
    const FormFields fields = {{"jsonStr", "AP/+Pj8="}, {"名前", "ひよこ 1号"}, {"a&b", "c=d*e~"}, {"empty", ""}};
    const std::string body = UrlCoding::formEncode(fields);
    EXPECT_EQ(body,
              "jsonStr=AP%2F%2BPj8%3D&%E5%90%8D%E5%89%8D=%E3%81%B2%E3%82%88%E3%81%93+1%E5%8F%B7"
              "&a%26b=c%3Dd*e%7E&empty=");
    EXPECT_EQ(UrlCoding::formDecode(body), fields);
}

TEST(UrlCoding, LenientFormDecodingOfReplies) {
    // Empty pairs are skipped, the first "=" splits name from value, a broken escape stays as
    // written, and repeated names keep their order.
    const std::pair<const char*, FormFields> cases[] = {
        {"", {}},
        {"res_stat=ok", {{"res_stat", "ok"}}},
        {"a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
        {"a=x=y", {{"a", "x=y"}}},
        {"flag", {{"flag", ""}}},
        {"a=%zz&b=50%", {{"a", "%zz"}, {"b", "50%"}}},
        {"k=v+w%2B", {{"k", "v w+"}}},
        {"as_stat=5&as_stat=6", {{"as_stat", "5"}, {"as_stat", "6"}}},
    };
    for (const auto& [body, want] : cases) EXPECT_EQ(UrlCoding::formDecode(body), want) << body;
}

TEST(UrlCoding, StrictVariableParsingReportsUnreadableReplies) {
    const std::pair<const char*, FormFields> readable[] = {
        {"", {}},
        {"&chd=0", {{"chd", "0"}}},
        {"max_re_and=abc&max_in_and=&max_ban_and=x%20y", {{"max_re_and", "abc"}, {"max_in_and", ""}, {"max_ban_and", "x y"}}},
    };
    for (const auto& [body, want] : readable) {
        auto got = UrlCoding::parseVariables(body);
        ASSERT_TRUE(got) << body;
        EXPECT_EQ(*got, want) << body;
    }
    // One pair without "=", one empty name or one broken escape rejects the whole text, so an HTML
    // error page is not taken for variables. A stray "&" in front is accepted.
    for (const char* bad : {"<html><body>Not Found</body></html>", "a=1&b", "=1", "a=%4", "ok"})
        EXPECT_FALSE(UrlCoding::parseVariables(bad)) << bad;
    // The first of several equal names wins. A missing name gives nullopt, which differs from a
    // name with an empty value.
    EXPECT_EQ(UrlCoding::find({{"a", "1"}, {"a", "2"}}, "a"), "1");
    EXPECT_EQ(UrlCoding::find({{"a", "1"}}, "b"), std::nullopt);
}

}  // namespace
}  // namespace mofu
