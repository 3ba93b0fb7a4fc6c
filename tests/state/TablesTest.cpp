/*
 * Checks the way from a text file to typed table values: TextLoader reads and normalises a file,
 * TextManager holds the texts under their names, and Tables parses a text into rows on the first
 * read of that table. Small files written to a temporary folder pin the edge cases, such as line
 * ends, missing cells and size caps. The shipped files pin the real lookups and what they return
 * when nothing matches. A file must be added to the TextManager before the table is read, and the
 * manager must live until then.
 */
#include <gtest/gtest.h>

#include "state/InstallFolder.h"
#include "kilnkit/utility/CSVUtil.h"
#include "state/Tables.h"
#include "state/TextLoader.h"
#include "state/TextManager.h"
#include "support/LogCapture.h"

using namespace mofu;
using mofu::test::InstallFolder;

namespace {

// Tables over the shipped files.
struct Shipped {
    // Tables gets just a weak pointer, so this member keeps the texts alive for as long as the
    // tables are read.
    std::shared_ptr<TextManager> texts = std::make_shared<TextManager>(MOFU_SOURCE_DIR);
    std::shared_ptr<Tables> t;
    Shipped() {
        // A file that was not added reads as an empty text, so the names go in before any lookup.
        for (const char* name : Tables::FILE_NAMES) texts->addFile(name);
        t = std::make_shared<Tables>(std::weak_ptr<const TextManager>(texts));
    }
};

}  // namespace

TEST(TextLoader, PreparesLineEndsAndTrimsTheWholeText) {
    // The four kinds of line end in one text: CR LF, a lone CR and LF CR each become a single LF.
    EXPECT_EQ(TextLoader::prepare("a\tb\r\nc\rd\n\re"), "a\tb\nc\nd\ne");
    // CR LF goes first, then LF CR, then a lone CR: a CR after a line end joins it.
    const std::pair<const char*, const char*> ends[] = {
        {"a\r\n\rb", "a\nb"},       {"a\r\n\r\nb", "a\n\nb"}, {"a\n\r\rb", "a\n\nb"},
        {"a\r\rb", "a\n\nb"},       {"a\n\r\nb", "a\n\nb"},   {"a\n\n\rb", "a\n\nb"},
        {"a\r\n\r\r\nb", "a\n\nb"}, {"a\rb\r", "a\nb"}};
    // Take "a\r\n\r\r\nb": the CR LF pass leaves "a\n\r\nb", then the LF CR pass leaves "a\n\nb".
    // Another order of passes would change the number of lines, and so the record numbers.
    for (const auto& [in, want] : ends) EXPECT_EQ(TextLoader::prepare(in), want) << testing::PrintToString(in);
    // Blanks, ideographic blanks, CR and LF go from both ends; tabs and the inside stay.
    EXPECT_EQ(TextLoader::prepare("\n \xE3\x80\x80" "a b\t\n\r\n \xE3\x80\x80\n"), "a b\t");
    EXPECT_EQ(TextLoader::prepare("\xE3\x80\x80\n"), "");
}

TEST(TextLoader, ReadsAtOnceAndReportsAMissingFile) {
    InstallFolder dir;
    dir.write("a.txt", "No\tx\r\n1\t2\r\n");
    TextLoader ok("a.txt", dir.path());
    EXPECT_EQ(ok.loadedFlg(), 1);
    EXPECT_EQ(ok.getText(), "No\tx\n1\t2");
    ok.clearText();
    EXPECT_EQ(ok.getText(), "");
    // The flag tells that loading is over, not that there is text, so clearing leaves it at 1.
    EXPECT_EQ(ok.loadedFlg(), 1);

    // The capture starts before the loader is made, because the file is read, and the error
    // logged, inside the constructor.
    test::LogCapture log;
    TextLoader missing("none.txt", dir.path());
    EXPECT_TRUE(missing.failed());
    EXPECT_EQ(missing.getText(), "");
    EXPECT_GE(log.find("<ERROR> TextLoader() @ データファイルを開けません: " + dir.path() + "/textfile/none.txt"), 0);
}

TEST(Tables, CrLfFileGivesTheSameTable) {
    InstallFolder lf, crlf;
    lf.write("skillData.txt", "No\tA\tB\n1\tx\t5\n2\ty\t6\t\n");
    // The blank line and the space before "No" must go, or the header would move off row 0 and the
    // record numbers would shift by one.
    crlf.write("skillData.txt", "\r\n No\tA\tB\r\n1\tx\t5\r\n2\ty\t6\t\r\n\xE3\x80\x80");
    for (auto* dir : {&lf, &crlf}) {
        auto texts = std::make_shared<TextManager>(dir->path());
        texts->addFile("skillData.txt");
        Tables t(texts);
        EXPECT_EQ(t.readString(Tables::SKILL, 0, 0), "No");
        EXPECT_EQ(t.readString(Tables::SKILL, 1, 1), "x");
        // The count includes the header: one header row and two records.
        EXPECT_EQ(t.rowCount(Tables::SKILL), 3);
        EXPECT_EQ(t.readString(Tables::SKILL, 2, 1), "y");
        EXPECT_EQ(t.readInt(Tables::SKILL, 2, 2), 6);
        EXPECT_FALSE(t.hasCell(Tables::SKILL, 2, 3)) << "a trailing tab adds no column";
    }
}

TEST(Tables, TypedReadsAndBoundsChecks) {
    InstallFolder dir;
    dir.write("niwatoriData.txt", "No\t名前\tn\n1\t010\t5.82E+09\n2\t\tabc\n");
    auto texts = std::make_shared<TextManager>(dir.path());
    texts->addFile("niwatoriData.txt");
    Tables t(texts);
    // Leading zeros do not make the number octal: "010" is 10, not 8.
    EXPECT_EQ(t.readInt(Tables::NIWATORI, 1, 1), 10);
    EXPECT_DOUBLE_EQ(t.readNumber(Tables::NIWATORI, 1, 2), 5820000000.0);
    // An empty cell reads as 0.
    EXPECT_EQ(t.readInt(Tables::NIWATORI, 2, 1), 0);
    EXPECT_EQ(t.readString(Tables::NIWATORI, 0, 1), "名前");
    // Past the last record, past the row's cells, negative records: 0, 0.0 and "".
    EXPECT_EQ(t.readInt(Tables::NIWATORI, 3, 0), 0);
    EXPECT_EQ(t.readNumber(Tables::NIWATORI, 99, 2), 0.0);
    EXPECT_EQ(t.readString(Tables::NIWATORI, 1, 9), "");
    EXPECT_EQ(t.getNiwatoriDataName(-1), "");
    EXPECT_EQ(t.getNiwatoriDataSetumei(1000), "");
    // A cell that is no number reads as 0, with one warning however often it is read.
    test::LogCapture log;
    EXPECT_EQ(t.readNumber(Tables::NIWATORI, 2, 2), 0.0);
    EXPECT_EQ(t.readNumber(Tables::NIWATORI, 2, 2), 0.0);
    int warnings = 0;
    // Adds 1 for each captured line that names readNumber(), so a warning for the second read
    // would make the count 2.
    for (const auto& l : log.lines()) warnings += l.find("readNumber()") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST(Tables, ParsesOnceAndDropsRowsPastCapacity) {
    InstallFolder dir;
    std::string text = "No\tNo\n";
    // Seven records against a capacity of five, so records 6 and 7 must be dropped.
    for (int i = 1; i <= 7; ++i) text += std::to_string(i) + "\tx\n";
    dir.write("badgeData.txt", text);
    auto texts = std::make_shared<TextManager>(dir.path());
    texts->addFile("badgeData.txt");
    Tables t(texts);
    test::LogCapture log;
    // Making the Tables parses nothing; the first lookup below does it and sets the flag.
    EXPECT_EQ(t.parsedFlg(Tables::BADGE), 0);
    EXPECT_EQ(t.getBadgeDataNo(5), 5);
    EXPECT_EQ(t.parsedFlg(Tables::BADGE), 1);
    EXPECT_EQ(t.getBadgeDataNo(6), 0) << "capacity is 5 records";
    EXPECT_GE(log.find("行数が上限を超えたため切り捨て"), 0);
    // With the texts gone, a second parse would find no rows, so the next read shows that the
    // first result is kept.
    texts->clearAllText();
    EXPECT_EQ(t.getBadgeDataNo(2), 2) << "a parsed table keeps its rows";
}

TEST(Tables, KeepsNoMoreRowsOrCellsThanItsCapsWhileReading) {
    // The reader stops one row past the capacity and skips cells past the cap: a huge file costs what is kept.
    const auto rows = CSVUtil::tsvToArray("a\tb\tc\n1\n2\n3\n4", 0, {3, 2});
    // The limits are three rows and two cells: "c" is cut from the first row, and lines "3" and
    // "4" are left out.
    EXPECT_EQ(rows, (CSVUtil::Rows{{"a", "b"}, {"1"}, {"2"}}));

    InstallFolder dir;
    // The x stands in cell 100000 of the header, far past the cell cap.
    std::string text = "No" + std::string(100000, '\t') + "x\n";
    for (int i = 1; i <= 100000; ++i) text += std::to_string(i) + "\n";
    dir.write("badgeData.txt", text);
    auto texts = std::make_shared<TextManager>(dir.path());
    texts->addFile("badgeData.txt");
    Tables t(texts);
    test::LogCapture log;
    // Five records and the header.
    EXPECT_EQ(t.rowCount(Tables::BADGE), 6);
    EXPECT_FALSE(t.hasCell(Tables::BADGE, 0, static_cast<int>(Tables::MAX_CELLS)));
    EXPECT_EQ(t.readString(Tables::BADGE, 5, 0), "5");
    EXPECT_GE(log.find("行数が上限を超えたため切り捨て: badgeData.txt > 5"), 0);
}

TEST(Tables, ShippedLookupsAndFallbacks) {
    Shipped s;
    Tables& t = *s.t;
    EXPECT_EQ(t.getNiwatoriDataName(0), "名前");
    EXPECT_EQ(t.getNiwatoriDataName(2), "シャモ");
    EXPECT_EQ(t.getMapDataAreaNum(1), 40);
    // Town 1 has 40 areas, towns 2 to 10 have 80.
    for (int town = 2; town <= 10; ++town) EXPECT_EQ(t.getMapDataAreaNum(town), 80);
    EXPECT_EQ(t.getNewsDataFieldAreaToNo(1, 27), 1);
    // News has no fallback record: an area without news gives 0, unlike the multiplier and skill
    // lookups below, which fall back to record 1.
    EXPECT_EQ(t.getNewsDataFieldAreaToNo(1, 28), 0);
    EXPECT_EQ(t.getNewsDataFieldAreaToNo(3, 41), 5);
    EXPECT_DOUBLE_EQ(t.getMobDataBairituToFieldArea(2, 1), 1291.80);
    EXPECT_DOUBLE_EQ(t.getMobDataBairituToFieldArea(11, 1), 1.00) << "a missing pair reads record 1";
    EXPECT_EQ(t.getMobDataMobToFieldArea(1, 10), "0,3,3,3,3,3,3");
    EXPECT_EQ(t.getBuildDataBossToFieldGazou(1, 101), 9);
    EXPECT_EQ(t.getBuildDataName(1, 101), "やきとり屋");
    // An unknown building number gives 0 as well.
    EXPECT_EQ(t.getBuildDataBossToFieldGazou(1, 555), 0);
    EXPECT_EQ(t.getBuildDataName(1, 201), "フライドチキン屋");
    EXPECT_FALSE(t.hasCell(Tables::BUILD, 1, 5)) << "an ordinary building has five columns";
    EXPECT_TRUE(t.hasCell(Tables::BUILD, 4, 5));
    EXPECT_EQ(t.getSkillDataToFieldArea(2, 21), 5);
    EXPECT_EQ(t.getSkillDataToFieldArea(3, 3), 1) << "no skill there: record 1";
    EXPECT_EQ(t.getFacilityDataNameToNo(1), "建物1");
    EXPECT_EQ(t.getFacilityDataNoToFieldArea(2, 3), 9);
    EXPECT_DOUBLE_EQ(t.getFacilityDataPrice(1, 1), 10000);
    EXPECT_EQ(t.getEnemyDataName(10), "フライドチキン屋");
    EXPECT_EQ(t.getEnemyDataBoss(10), 2);
    EXPECT_EQ(t.getSkillDataName(1), "ピヨピヨ隊出動");
    EXPECT_EQ(t.getBadgeData2Price(40), 75000);
    EXPECT_EQ(t.getMissionDataNaiyouCode(3), "login");
    EXPECT_DOUBLE_EQ(t.getMotherDataPrice(99), 3.39e36);
    // Stands last, because parsing happens on the first read and a lookup above could have set
    // this flag.
    EXPECT_EQ(t.parsedFlg(Tables::MAP_ENEMY), 0) << "nothing in play parses the pairing file";
}

TEST(Tables, StoryLineLookup) {
    Shipped s;
    Tables& t = *s.t;
    EXPECT_EQ(t.getScenarioDataIndexMatchKeyAndScenarioNo(1, 1), 1);
    const int op2 = t.getScenarioDataIndexMatchKeyAndScenarioNo(2, 1);
    EXPECT_GT(op2, 1);
    // The record just before the result belongs to story 1, so the lookup gave the first line of
    // story 2.
    EXPECT_EQ(t.getScenarioDataKey(op2 - 1), 1);
    EXPECT_EQ(t.getScenarioDataIndexMatchKeyAndScenarioNo(99, 1), Tables::BLANK_NO);
    EXPECT_EQ(t.getScenarioDataIndexMatchKeyAndScenarioNo(2, 500), Tables::BLANK_NO);
    // Records out of range give BLANK_NO here, not the 0 of the plain number reads, so a caller
    // can tell a missing line from a real 0.
    EXPECT_EQ(t.getScenarioDataKey(9999), Tables::BLANK_NO);
    EXPECT_EQ(t.getScenarioDataScenarioNo(-1), Tables::BLANK_NO);
    EXPECT_EQ(t.getScenarioDataDousaTag(215), "ed_haikei");
    // Story 27 covers record 215, the position that the ending tests in KaiwaBoxPopTest.cpp
    // rebuild with their filler rows.
    EXPECT_EQ(t.getScenarioDataKey(215), 27);
    EXPECT_EQ(t.getScenarioDataRightKaiwaCharaNo(2), 0);
}

TEST(Tables, StoryLookupStopsAtALargerKey) {
    InstallFolder dir;
    // Story 5 sits after story 7: the walk stops at 7 and never finds it.
    dir.write("scenarioData.txt", "No\tk\tb\tn\n1\t3\t\t1\n2\t7\t\t1\n3\t5\t\t1\n4\tx\n");
    auto texts = std::make_shared<TextManager>(dir.path());
    texts->addFile("scenarioData.txt");
    Tables t(texts);
    // The key is in column 1 and the line number in column 3. Story 3 matches at record 1; story 7
    // passes 3 and matches at record 2. The stories in the file therefore have to stand in rising
    // order of key.
    EXPECT_EQ(t.getScenarioDataIndexMatchKeyAndScenarioNo(3, 1), 1);
    EXPECT_EQ(t.getScenarioDataIndexMatchKeyAndScenarioNo(7, 1), 2);
    EXPECT_EQ(t.getScenarioDataIndexMatchKeyAndScenarioNo(5, 1), Tables::BLANK_NO);
    EXPECT_EQ(t.getScenarioDataScenarioNo(4), Tables::BLANK_NO) << "a record with fewer than four columns";
}

TEST(Tables, UnknownFileAndDeadTextManager) {
    test::LogCapture log;
    auto texts = std::make_shared<TextManager>(MOFU_SOURCE_DIR);
    EXPECT_EQ(texts->getLoadText("nothing.txt"), "");
    EXPECT_GE(log.find("getLoadText() @ 登録されていないファイル: nothing.txt"), 0);
    Tables t(texts);
    // The table has not been parsed yet, so the next read needs the manager. It must give an empty
    // text and log the reason instead of crashing.
    texts.reset();
    EXPECT_EQ(t.getNiwatoriDataName(1), "");
    EXPECT_GE(log.find("parse() @ テキスト管理がありません"), 0);
}
