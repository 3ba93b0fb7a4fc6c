/*
 * Pins down the text format in which save values are stored, in both directions, and the rule that
 * decides whether a value differs from the stored one. Encoding yields a type code and a text, and
 * decoding needs both to rebuild the value. The two are not exact inverses: scalars and plain list
 * elements lose their number type on the way. The change rule allows for this with scalars but not
 * inside lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/SaveValue.h"
#include "savedata/SaveCodec.h"

namespace mofu {
namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

// ---- text forms -------------------------------------------------------------------------------------

TEST(SaveCodec, TextFormsOfEveryCode) {
    struct Case {
        SaveValue v;
        std::string type, text;
    };
    // "P" is a scalar, "A" a list and "AA" a list of lists; "V" and "VV" mark typed vectors with
    // one and two levels. A newline closes each element and a tab each inner cell, which keeps an
    // empty list ("") distinct from a list with one empty text ("\n"). A third level has no
    // separator of its own and is joined with commas, so [[[1,2],"x"]] becomes "1,2\tx\t\n".
    const Case cases[] = {
        {5, "P", "5"},
        {939.524096, "P", "939.524096"},
        {1e21, "P", "1e+21"},
        {true, "P", "true"},
        {"テキスト", "P", "テキスト"},
        {SaveValue::list({}), "A", ""},
        {SaveValue::list({""}), "A", "\n"},
        {SaveValue::list({1, 2, 3}), "A", "1\n2\n3\n"},
        {SaveValue::list({true, nullptr, 0.5}), "A", "true\nnull\n0.5\n"},
        {SaveValue::list({SaveValue::list({1, 2}), SaveValue::list({})}), "AA", "1\t2\t\n\n"},
        {SaveValue::list({SaveValue::list({SaveValue::list({1, 2}), "x"})}), "AA", "1,2\tx\t\n"},
        {SaveValue::make<IntVector>({1, 2, 3}), "VI", "1\n2\n3\n"},
        {SaveValue::make<UIntVector>({4294967295u}), "VUI", "4294967295\n"},
        {SaveValue::make<NumberVector>({0.1, -3}), "VN", "0.1\n-3\n"},
        {SaveValue::make<StringVector>({"a", std::nullopt}), "VS", "a\nnull\n"},
        {SaveValue::make<BoolVector>({true, false}), "VB", "true\nfalse\n"},
        {SaveValue::make<IntVector2>({{1, 2}, {}}), "VVI", "1\t2\t\n\n"},
        {SaveValue::make<UIntVector2>({{7}}), "VVUI", "7\t\n"},
        {SaveValue::make<NumberVector2>({{1.5}, {2}}), "VVN", "1.5\t\n2\t\n"},
        {SaveValue::make<StringVector2>({{"a", std::nullopt}}), "VVS", "a\tnull\t\n"},
        {SaveValue::make<BoolVector2>({{true}, {false, true}}), "VVB", "true\t\nfalse\ttrue\t\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v.describe());
        // encode() may rewrite the value it is given, so it gets a copy and the table stays
        // constant.
        SaveValue v = c.v;
        auto enc = SaveCodec::encode(v);
        EXPECT_EQ(enc.type, c.type);
        EXPECT_EQ(enc.text, c.text);
        EXPECT_FALSE(enc.refused);
        EXPECT_TRUE(SaveCodec::isKnownType(enc.type));
    }
}

TEST(SaveCodec, BlankRuleChangesTheCallersContainer) {
    // In a list undefined, NaN and the text "undefined" all become empty text, while null stays
    // null and is written as "null". The replacement is made in the container itself, not just in
    // the output.
    auto list = SaveValue::list({undefined, NaN, "undefined", nullptr});
    auto enc = SaveCodec::encode(list);
    EXPECT_EQ(enc.text, "\n\n\nnull\n");
    EXPECT_EQ(list, SaveValue::list({"", "", "", nullptr}));

    // A number vector cannot hold empty text, so its blank is 0.
    auto numbers = SaveValue::make<NumberVector>({NaN, 2});
    EXPECT_EQ(SaveCodec::encode(numbers).text, "0\n2\n");
    EXPECT_EQ(numbers.as<NumberVector>()->at(0), 0);

    auto texts = SaveValue::make<StringVector>({"undefined"});
    SaveCodec::encode(texts);
    EXPECT_EQ(texts.as<StringVector>()->at(0), "");

    // The rule also reaches inner cells: the undefined cell leaves nothing before its closing tab.
    auto rows = SaveValue::list({SaveValue::list({undefined, 1})});
    EXPECT_EQ(SaveCodec::encode(rows).text, "\t1\t\n");
}

TEST(SaveCodec, RefusesElementsTheFormCannotCarry) {
    // An inner newline would split one element into two on decoding, and a tab does the same to
    // the cells of nested forms. A final CR would merge with the closing newline into a CR LF,
    // which decoding can take for a separator, losing the CR.
    for (SaveValue v : {SaveValue::list({"two\nlines"}), SaveValue::make<StringVector>({"a\nb"}),
                        SaveValue::list({"ends with CR\r"}), SaveValue::list({SaveValue::list({"tab\tcell"})}),
                        SaveValue::make<StringVector2>({{"x\ty"}})}) {
        SCOPED_TRACE(v.describe());
        EXPECT_TRUE(SaveCodec::encode(v).refused);
    }
    // A TAB is fine in a plain list, and any text is fine as a scalar.
    SaveValue tab = SaveValue::list({"a\tb"});
    EXPECT_FALSE(SaveCodec::encode(tab).refused);
    SaveValue scalar = "x\ny";
    EXPECT_FALSE(SaveCodec::encode(scalar).refused);
}

TEST(SaveCodec, DecodeRules) {
    struct Case {
        std::optional<std::string> text;
        std::string type;
        SaveValue expected;
    };
    // Scalars and list elements stay text except for true and false; "null" becomes a null only in
    // string vectors. A piece without its closing separator is dropped, so "5\n" read as "AA" is
    // one empty row. Integer vectors cut 2.9 to 2 and read blank or "x" as 0, and unsigned ones
    // wrap -1 to 4294967295. In boolean vectors "yes" is true, while "null" and blank are false.
    const Case cases[] = {
        {"5", "P", "5"},
        {"true", "P", true},
        {"false", "P", false},
        {std::nullopt, "P", nullptr},
        {"", "A", SaveValue::list({})},
        {"\n", "A", SaveValue::list({""})},
        {"1\r\n2\r\n", "A", SaveValue::list({"1", "2\r"})},  // only the first CR LF
        {"a\nb", "A", SaveValue::list({"a"})},               // no closing separator: last piece lost
        {"true\nnull\n", "A", SaveValue::list({true, "null"})},
        {"1\t2\t\n\n", "AA", SaveValue::list({SaveValue::list({"1", "2"}), SaveValue::list({})})},
        {"5\n", "AA", SaveValue::list({SaveValue::list({})})},
        {"1\n\nx\n2.9\n", "VI", SaveValue::make<IntVector>({1, 0, 0, 2})},
        {"-1\n", "VUI", SaveValue::make<UIntVector>({4294967295u})},
        {"\n0.5\n", "VN", SaveValue::make<NumberVector>({0, 0.5})},
        {"a\nnull\nundefined\n", "VS", SaveValue::make<StringVector>({"a", std::nullopt, std::nullopt})},
        {"true\nfalse\nnull\n\nyes\n", "VB", SaveValue::make<BoolVector>({true, false, false, false, true})},
        {"", "VVI", SaveValue::make<IntVector2>({})},
        {"1\t2\t\n\n", "VVI", SaveValue::make<IntVector2>({{1, 2}, {}})},
        {"7\t\n", "VVS", SaveValue::make<StringVector2>({{"7"}})},
        {"42", "Q", "42"},  // unknown code: read as a scalar
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type + ":" + c.text.value_or("<NULL>"));
        EXPECT_EQ(SaveCodec::decode(c.text, c.type), c.expected);
    }
    // NaN never equals itself, so this case cannot sit in the table. In a number vector only blank
    // gives 0; other unreadable text gives NaN.
    EXPECT_TRUE(std::isnan(SaveCodec::decode("x\n", "VN").as<NumberVector>()->at(0)));
}

TEST(SaveCodec, ChangeDecision) {
    struct Case {
        SaveValue now, kept;
        bool changed;
    };
    // A scalar 5 equals the stored "5", because stored numbers come back as text. A bare NaN
    // counts as changed even against itself, but NaN inside a number vector does not. Different
    // container kinds differ even with equal elements, and an empty row is not the same as a row
    // holding 0.
    const Case cases[] = {
        {5, "5", false},
        {6, "5", true},
        {true, true, false},
        {NaN, NaN, true},
        {SaveValue::list({1}), "1", true},
        {SaveValue::list({1, 2}), SaveValue::list({1, 2}), false},
        {SaveValue::list({1, 2}), SaveValue::list({"1", "2"}), true},  // 1 and "1" differ inside lists
        {SaveValue::make<IntVector>({1}), SaveValue::list({1}), true},
        {SaveValue::make<NumberVector>({NaN}), SaveValue::make<NumberVector>({NaN}), false},
        {SaveValue::make<IntVector2>({{1}, {}}), SaveValue::make<IntVector2>({{1}, {}}), false},
        {SaveValue::make<IntVector2>({{1}, {}}), SaveValue::make<IntVector2>({{1}, {0}}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.describe() + " over " + c.kept.describe());
        EXPECT_EQ(SaveCodec::changed(c.now, c.kept), c.changed);
    }
}

}  // namespace
}  // namespace mofu
