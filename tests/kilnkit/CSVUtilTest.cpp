/*
 * Checks how delimited text becomes rows of cells. A table of small inputs goes through the
 * general splitter with its delimiter and header count, then two larger samples go through the
 * comma and tab entry points. The parsed rows are compared as plain vectors.
 */
#include <gtest/gtest.h>

#include "kilnkit/utility/CSVUtil.h"

namespace mofu {
namespace {

using Rows = CSVUtil::Rows;

struct Case {
    const char* text;
    char delim;
    // Counts records, not physical lines: the quoted break in "a,\nb" does not end its record, so
    // a header of 1 leaves only {"d"}.
    int header;
    Rows want;
};

// One space after a delimiter is dropped and a second is kept. A single trailing delimiter adds no
// cell, so "a,b," gives two cells but "a,b,," gives three.
TEST(CSVUtil, SplitsByTheQuotingAndBlankRules) {
    const Case cases[] = {
        {"a\t\"b\"\tc", '\t', 0, {{"a", "b", "c"}}},
        {"a\n\nb", ',', 0, {{"a"}, {}, {"b"}}},
        {"x,y\r\nz\r", ',', 0, {{"x", "y"}, {"z"}}},
        {"a,b,", ',', 0, {{"a", "b"}}},
        {"a,b,,", ',', 0, {{"a", "b", ""}}},
        {"a, b", ',', 0, {{"a", "b"}}},
        {"a,  b", ',', 0, {{"a", " b"}}},
        {"a ,b ", ',', 0, {{"a ", "b "}}},
        {",a", ',', 0, {{"", "a"}}},
        {"\"a\"x,b", ',', 0, {{"a", "x", "b"}}},
        {"\"a,\nb\",c\nd", ',', 0, {{"a,\nb", "c"}, {"d"}}},
        {"\"a,\nb\",c\nd", ',', 1, {{"d"}}},
        {"say \"\"hi\"\" \"x", ',', 0, {{"say \"hi\" \"x"}}},
        {"\"open, never closed\nmore", ',', 0, {{"open, never closed\nmore"}}},
        {"h1\th2\th3\nv1\tv2\t", '\t', 1, {{"v1", "v2"}}},
        {"\xEF\xBB\xBFid\tname", '\t', 0, {{"\xEF\xBB\xBFid", "name"}}},
        {"a\n", ',', 0, {{"a"}}},
        {"a\n\n", ',', 0, {{"a"}, {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSVUtil::separatedValToArray(c.text, c.delim, c.header), c.want) << "text: " << c.text;
}

TEST(CSVUtil, SampleFilesWithOneHeaderLine) {
    const std::string csv =
        "id, name, kind, value, note\n"
        "1, ひよこ, a, 10, \"say \"\"こけっ\"\", then, run\"\n"
        "2, にわとり, b, 20, plain\n";
    const Rows rows = CSVUtil::csvToArray(csv, 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (CSVUtil::Row{"1", "ひよこ", "a", "10", "say \"こけっ\", then, run"}));
    EXPECT_EQ(rows[1].size(), 5u);

    // The quoted tab stays inside the fifth cell, and the four header columns do not limit the
    // width of a row.
    const std::string tsv = "id\tname, kana\tkind\tvalue\n1\ta\tb\tc\t\"x\ty\"\n2\ta\tb\tc\td\n";
    const Rows t = CSVUtil::tsvToArray(tsv, 1);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], (CSVUtil::Row{"1", "a", "b", "c", "x\ty"}));
    EXPECT_EQ(t[1].size(), 5u);
}

}  // namespace
}  // namespace mofu
