/*
 * Checks, without a database, the value type, the ordered map and the text codec that the store is
 * built on. A SaveValue is a scalar or a shared container with script-like conversions; a SaveMap
 * holds such values by key; SaveCodec turns a value into a type code and text, reads it back, and
 * decides whether a live value differs from the kept one. Encoding can rewrite the container it is
 * given, and copies of a value share that container. The tables of cases run under SCOPED_TRACE,
 * so a failure names its case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "savedata/SaveCodec.h"
#include "savedata/SaveValue.h"

namespace mofu {
namespace {

// NaN is not equal to itself, so a plain comparison cannot look for it; the tests use isnan() or
// the container equality, which does accept it.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Readers convert whatever kind they find, so every kind needs a defined integer, number, text and
// truth value.
TEST(SaveValue, ConversionsReadersRelyOn) {
    struct Case {
        SaveValue v;
        std::int32_t i;
        double n;  // NaN compared as NaN
        std::string s;
        bool b;
    };
    // Integers drop the fraction and wrap at 32 bits: -2.7 gives -2 and 4294967297, which is 2^32
    // + 1, gives 1. A container converts through its joined text: {7} is "7" and so 7, while {1,
    // 2} is "1,2", which is no number and gives NaN and then 0. Null elements join as empty text,
    // and every non-empty text is true, even "abc".
    const Case cases[] = {
        {undefined, 0, NaN, "undefined", false},
        {nullptr, 0, 0, "null", false},
        {5, 5, 5, "5", true},
        {-2.7, -2, -2.7, "-2.7", true},
        {NaN, 0, NaN, "NaN", false},
        {4294967297.0, 1, 4294967297.0, "4294967297", true},
        {1e21, -559939584, 1e21, "1e+21", true},  // wraps like the runtime
        {"5", 5, 5, "5", true},
        {" 12 ", 12, 12, " 12 ", true},
        {"", 0, 0, "", false},
        {"abc", 0, NaN, "abc", true},
        {true, 1, 1, "true", true},
        {false, 0, 0, "false", false},
        {SaveValue::list({1, "a", nullptr}), 0, NaN, "1,a,", true},
        {SaveValue::list({7}), 7, 7, "7", true},
        {SaveValue::make<IntVector>({1, 2}), 0, NaN, "1,2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v.describe());
        EXPECT_EQ(c.v.toInt(), c.i);
        if (std::isnan(c.n)) EXPECT_TRUE(std::isnan(c.v.toNumber()));
        else EXPECT_EQ(c.v.toNumber(), c.n);
        EXPECT_EQ(c.v.toString(), c.s);
        EXPECT_EQ(c.v.toBoolean(), c.b);
    }
    // -1 wraps to 2^32 - 1.
    EXPECT_EQ(SaveValue("-1").toUInt(), 4294967295u);
}

// A text against a number is compared as numbers, so "5.0" equals 5 and blank text equals 0. A
// boolean counts as 1 or 0, hence true equals "1" but not "true", which converts to NaN. Null
// equals undefined and nothing numeric.
TEST(SaveValue, LooseEqualityOfScalars) {
    struct Case {
        SaveValue a, b;
        bool equal;
    };
    const Case cases[] = {
        {5, "5", true},      {5, " 5 ", true},    {0, "", true},        {0, "  ", true},
        {5, "5.0", true},    {5, "x", false},     {NaN, NaN, false},    {"NaN", NaN, false},
        {true, 1, true},     {true, "1", true},   {false, "0", true},   {true, "true", false},
        {"a", "a", true},    {"a", "b", false},   {nullptr, undefined, true}, {nullptr, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.describe() + " vs " + c.b.describe());
        EXPECT_EQ(SaveValue::looselyEqual(c.a, c.b), c.equal);
        // Swapping the two sides must not change the answer.
        EXPECT_EQ(SaveValue::looselyEqual(c.b, c.a), c.equal);
    }
}

// Values hold containers by shared pointer, so a change made in place shows in every copy of the
// map. Only clone() gives a state that later changes cannot touch.
TEST(SaveValue, ContainersAreSharedUntilCloned) {
    auto stats = std::make_shared<IntVector>(3, 0);
    SaveMap data;
    data["stats"] = stats;
    (*stats)[1] = 2;  // in place: the map sees it
    EXPECT_EQ(data.get("stats").as<IntVector>()->at(1), 2);
    // Asking for another vector type gives a null pointer; the elements are not converted.
    EXPECT_EQ(data.get("stats").as<NumberVector>(), nullptr);

    SaveMap copy = data;  // a map copy shares containers, as an object assignment did
    EXPECT_EQ(copy.get("stats").as<IntVector>(), stats);
    SaveMap deep = data.clone();
    EXPECT_NE(deep.get("stats").as<IntVector>(), stats);
    EXPECT_EQ(deep, data);
    (*stats)[2] = 9;
    EXPECT_FALSE(deep == data);

    // Strict equality: kinds must match; NaN equals NaN inside containers.
    EXPECT_FALSE(SaveValue(1) == SaveValue("1"));
    EXPECT_EQ(SaveValue::make<NumberVector>({NaN}), SaveValue::make<NumberVector>({NaN}));
    EXPECT_FALSE(SaveValue::make<IntVector>({1}) == SaveValue::make<UIntVector>({1}));
    // A null pointer becomes the null value and not an IntVector with nothing behind it.
    SaveValue nullVector = std::shared_ptr<IntVector>();
    EXPECT_TRUE(nullVector.isNull());
    data["grid"] = IntVector2{{1, 2}, {}};  // by value: a new container
    EXPECT_EQ(data.get("grid"), SaveValue::make<IntVector2>({{1, 2}, {}}));
}

// Key order is part of the map's behaviour, and the flush writes in that order. A lookup of a
// missing key must not create it, since size and order would then depend on reads.
TEST(SaveMap, KeepsFirstSetOrderAndReadingAddsNothing) {
    SaveMap m{{"b", 1}, {"a", 2}};
    m["c"] = 3;
    m["b"] = 4;  // overwrite keeps the place
    EXPECT_EQ(m.keys(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(m.get("missing").isUndefined());
    EXPECT_FALSE(m.has("missing"));
    EXPECT_TRUE(m.erase("a"));
    // The result tells whether the key was there, so a second erase answers false.
    EXPECT_FALSE(m.erase("a"));
    // Once erased, the key counts as new and goes to the end, which gives b, c, a.
    m["a"] = 5;
    EXPECT_EQ(m.keys(), (std::vector<std::string>{"b", "c", "a"}));
    SaveMap moved = std::move(m);
    EXPECT_EQ(moved.get("c").toInt(), 3);
    m = moved;  // a moved-from map is usable again
    EXPECT_EQ(m.size(), 3u);
}

// ---- text forms -------------------------------------------------------------------------------------

TEST(SaveCodec, TextFormsOfEveryCode) {
    struct Case {
        SaveValue v;
        std::string type, text;
    };
    // P is a scalar, A a plain list and AA a list that contains lists; the V codes are typed
    // vectors and the VV codes vectors of vectors. Separators close pieces and do not stand
    // between them: {{1.5}, {2}} becomes "1.5\t\n2\t\n", and an empty row is still visible as a
    // bare line feed.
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
        // encode() needs a value it may change and the table is const. The copy still shares its
        // container with the table entry.
        SaveValue v = c.v;
        auto enc = SaveCodec::encode(v);
        EXPECT_EQ(enc.type, c.type);
        EXPECT_EQ(enc.text, c.text);
        EXPECT_FALSE(enc.refused);
        // Keeps the encoder and the list of known codes in step: every code written here must be
        // one that the reader accepts.
        EXPECT_TRUE(SaveCodec::isKnownType(enc.type));
    }
}

// Encoding replaces blank elements in the container itself, so a flush also changes what the game
// sees in its live list. Undefined, NaN and the text "undefined" become empty text, while null
// stays null although it is written as a word.
TEST(SaveCodec, BlankRuleChangesTheCallersContainer) {
    auto list = SaveValue::list({undefined, NaN, "undefined", nullptr});
    auto enc = SaveCodec::encode(list);
    EXPECT_EQ(enc.text, "\n\n\nnull\n");
    EXPECT_EQ(list, SaveValue::list({"", "", "", nullptr}));

    // A number vector cannot hold empty text, so NaN becomes 0, both in the text and in the
    // vector.
    auto numbers = SaveValue::make<NumberVector>({NaN, 2});
    EXPECT_EQ(SaveCodec::encode(numbers).text, "0\n2\n");
    EXPECT_EQ(numbers.as<NumberVector>()->at(0), 0);

    auto texts = SaveValue::make<StringVector>({"undefined"});
    SaveCodec::encode(texts);
    EXPECT_EQ(texts.as<StringVector>()->at(0), "");

    auto rows = SaveValue::list({SaveValue::list({undefined, 1})});
    // The blank cell leaves only its closing tab, so the row still has two cells.
    EXPECT_EQ(SaveCodec::encode(rows).text, "\t1\t\n");
}

// An element containing a separator would come back as several elements, so encoding marks it as
// refused. In lists of lists this includes the tab. A carriage return at the end would join the
// closing line feed and form a CR LF pair, which the decoder treats specially.
TEST(SaveCodec, RefusesElementsTheFormCannotCarry) {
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
        // nullopt stands for a database NULL, which is different from empty text: under P it reads
        // as null.
        std::optional<std::string> text;
        std::string type;
        SaveValue expected;
    };
    // Decoding does not reject these odd texts; each gives some value. A piece without its closing
    // separator is dropped, so "5" under AA, with no tab after it, leaves one empty row. Under VI
    // blank or unreadable pieces give 0 and 2.9 is cut to 2, and under VUI -1 wraps to 4294967295.
    // Under VB any text other than false, null or blank is true.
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
    // Under VN a blank piece is 0 but an unreadable one is NaN, unlike VI, where both are 0.
    EXPECT_TRUE(std::isnan(SaveCodec::decode("x\n", "VN").as<NumberVector>()->at(0)));
}

TEST(SaveCodec, ChangeDecision) {
    struct Case {
        SaveValue now, kept;
        bool changed;
    };
    // Scalars are compared loosely, so 5 over "5" needs no write, but a scalar NaN differs even
    // from itself. Containers must match in kind and in every element. A plain list of numbers set
    // again after a restart therefore counts as changed, because its loaded form holds texts,
    // while a typed vector does not.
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
