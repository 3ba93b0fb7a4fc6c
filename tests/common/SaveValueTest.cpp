/*
 * Fixes how SaveValue converts, compares and shares its contents, and how SaveMap orders its keys.
 * Scalars go through tables of expected conversions and loose equality. Containers are held by
 * shared pointer, so the later tests tell two things apart: equal contents, checked with ==, and
 * the same container, checked by comparing the pointers that as<>() returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/SaveValue.h"

namespace mofu {
namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(SaveValue, ConversionsReadersRelyOn) {
    struct Case {
        SaveValue v;
        std::int32_t i;
        double n;  // NaN compared as NaN
        std::string s;
        bool b;
    };
    // Integers wrap modulo 2^32: 4294967297 is 2^32 + 1 and gives 1, while 1e21 leaves 3735027712,
    // which is -559939584 as a signed value. NaN becomes 0. A list converts through its joined
    // text, so {7} reads as 7 but "1,a," is not a number; a null element joins as empty text.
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
        // NaN is unequal to itself, so EXPECT_EQ would fail even on the right result.
        if (std::isnan(c.n)) EXPECT_TRUE(std::isnan(c.v.toNumber()));
        else EXPECT_EQ(c.v.toNumber(), c.n);
        EXPECT_EQ(c.v.toString(), c.s);
        EXPECT_EQ(c.v.toBoolean(), c.b);
    }
    // The text becomes -1, which wraps to 2^32 - 1.
    EXPECT_EQ(SaveValue("-1").toUInt(), 4294967295u);
}

TEST(SaveValue, LooseEqualityOfScalars) {
    struct Case {
        SaveValue a, b;
        bool equal;
    };
    // A number against text compares as numbers, so blank text equals 0 and "5.0" equals 5. A
    // boolean turns into a number first: true against "true" is 1 against NaN, hence unequal. Two
    // texts compare as text, and null equals undefined but not 0.
    const Case cases[] = {
        {5, "5", true},      {5, " 5 ", true},    {0, "", true},        {0, "  ", true},
        {5, "5.0", true},    {5, "x", false},     {NaN, NaN, false},    {"NaN", NaN, false},
        {true, 1, true},     {true, "1", true},   {false, "0", true},   {true, "true", false},
        {"a", "a", true},    {"a", "b", false},   {nullptr, undefined, true}, {nullptr, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.describe() + " vs " + c.b.describe());
        EXPECT_EQ(SaveValue::looselyEqual(c.a, c.b), c.equal);
        // The swapped call guards against a rule that looks at the kind of one side only.
        EXPECT_EQ(SaveValue::looselyEqual(c.b, c.a), c.equal);
    }
}

TEST(SaveValue, ContainersAreSharedUntilCloned) {
    // Parentheses matter here: they make three zeros, where braces would make the two elements 3
    // and 0.
    auto stats = std::make_shared<IntVector>(3, 0);
    SaveMap data;
    data["stats"] = stats;
    (*stats)[1] = 2;  // in place: the map sees it
    EXPECT_EQ(data.get("stats").as<IntVector>()->at(1), 2);
    // Asking for another element kind gives a null pointer and converts nothing, so callers must
    // check the result.
    EXPECT_EQ(data.get("stats").as<NumberVector>(), nullptr);

    SaveMap copy = data;  // a map copy shares containers, as an object assignment did
    EXPECT_EQ(copy.get("stats").as<IntVector>(), stats);
    SaveMap deep = data.clone();
    EXPECT_NE(deep.get("stats").as<IntVector>(), stats);
    EXPECT_EQ(deep, data);
    (*stats)[2] = 9;
    // stats now ends in 9 while the deep clone still ends in 0. The plain copy above would have
    // followed the change.
    EXPECT_FALSE(deep == data);

    // Strict equality: kinds must match; NaN equals NaN inside containers.
    EXPECT_FALSE(SaveValue(1) == SaveValue("1"));
    EXPECT_EQ(SaveValue::make<NumberVector>({NaN}), SaveValue::make<NumberVector>({NaN}));
    EXPECT_FALSE(SaveValue::make<IntVector>({1}) == SaveValue::make<UIntVector>({1}));
    // A null container pointer is stored as null, so a reader does not meet a vector kind with
    // nothing behind it.
    SaveValue nullVector = std::shared_ptr<IntVector>();
    EXPECT_TRUE(nullVector.isNull());
    data["grid"] = IntVector2{{1, 2}, {}};  // by value: a new container
    EXPECT_EQ(data.get("grid"), SaveValue::make<IntVector2>({{1, 2}, {}}));
    // Equality across the element kinds the comparison takes in one step, and the NaN rule of numbers.
    EXPECT_FALSE(SaveValue::make<StringVector>({"a", std::nullopt}) == SaveValue::make<StringVector>({"a", ""}));
    EXPECT_FALSE(SaveValue::make<IntVector>({1, 2}) == SaveValue::make<IntVector>({1, 2, 0}));
    EXPECT_EQ(SaveValue::make<NumberVector2>({{NaN, 1}}), SaveValue::make<NumberVector2>({{NaN, 1}}));
    EXPECT_FALSE(SaveValue::list({1, "a"}) == SaveValue::list({1, "b"}));
}

// A clone written into a kept value reuses its container only when nobody else holds it.
TEST(SaveValue, AssignCloneSharesNothingAndSparesOtherHolders) {
    auto source = std::make_shared<IntVector>(IntVector{1, 2, 3});
    SaveValue kept = SaveValue::make<IntVector>({9});
    kept.assignClone(SaveValue(source));
    EXPECT_EQ(kept, SaveValue(source));
    EXPECT_NE(kept.as<IntVector>(), source);

    // This second owner forbids reuse. If assignClone wrote into the container in place, the
    // holder would see {4} instead of {1, 2, 3}.
    const auto heldElsewhere = kept.as<IntVector>();
    kept.assignClone(SaveValue::make<IntVector>({4}));
    EXPECT_EQ(*heldElsewhere, (IntVector{1, 2, 3}));
    EXPECT_EQ(kept, SaveValue::make<IntVector>({4}));

    SaveValue list = SaveValue::list({SaveValue::make<IntVector>({1})});
    SaveValue keptList = SaveValue::list({});
    keptList.assignClone(list);
    EXPECT_EQ(keptList, list);
    // The vector inside the list must be cloned too; a fresh outer list alone would still share
    // it.
    EXPECT_NE(keptList.as<SaveList>()->at(0).as<IntVector>(), list.as<SaveList>()->at(0).as<IntVector>());
    keptList.assignClone("text");
    EXPECT_EQ(keptList, SaveValue("text"));
}

TEST(SaveMap, KeepsFirstSetOrderAndReadingAddsNothing) {
    SaveMap m{{"b", 1}, {"a", 2}};
    m["c"] = 3;
    m["b"] = 4;  // overwrite keeps the place
    EXPECT_EQ(m.keys(), (std::vector<std::string>{"b", "a", "c"}));
    // get() on an absent key gives undefined and leaves the map as it was, which the has() check
    // confirms.
    EXPECT_TRUE(m.get("missing").isUndefined());
    EXPECT_FALSE(m.has("missing"));
    EXPECT_TRUE(m.erase("a"));
    EXPECT_FALSE(m.erase("a"));
    // A key set again after an erase counts as new: b, a, c loses a, and a then goes to the end.
    m["a"] = 5;
    EXPECT_EQ(m.keys(), (std::vector<std::string>{"b", "c", "a"}));
    SaveMap moved = std::move(m);
    EXPECT_EQ(moved.get("c").toInt(), 3);
    m = moved;  // a moved-from map is usable again
    EXPECT_EQ(m.size(), 3u);
}

}  // namespace
}  // namespace mofu
