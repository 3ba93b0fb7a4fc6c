/*
 * Checks the tab-separated play log: its header, the day and play counters, the play time, and
 * what is stored or rebuilt at a start. Rows come from loggingPlayData(), from its single steps,
 * or from a button in the main scene, and are split with columns(). Expected row counts include
 * the header line.
 */
#include "devtools/DevFixture.h"
#include "kilnkit/debug/LogViewer.h"
#include "runtime/Runtime.h"
#include "support/Required.h"

namespace mofu::test {
namespace {

using PlayLogTest = DevTest;

TEST_F(PlayLogTest, AFirstStartWritesTheHeaderAndStoresItOnlyWithAPlay) {
    ASSERT_TRUE(Debug::balanceDebuggerCreated());
    ASSERT_EQ(debugger().logs().size(), 1u);
    const auto header = columns(debugger().logs()[0]);
    // The last of the 112 columns is empty because the line ends in a tab; the data rows have the
    // same shape.
    ASSERT_EQ(header.size(), 112u);
    EXPECT_EQ(header[0], "操作");
    EXPECT_EQ(header[13], "鶏1");
    EXPECT_EQ(header[96], "攻42");
    EXPECT_EQ(header[110], "累計獲得ダイヤ");
    EXPECT_EQ(header[111], "");
    EXPECT_FALSE(h.storedValue("DEBUG.logs")) << "a start without a play stores nothing";
    h.restart();
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(debugger().logs().size(), 1u) << "the next start writes the header once";
    // No play was logged before the restart, so the second start still counts as the first time.
    EXPECT_TRUE(debugger().isFirstTime);
}

TEST_F(PlayLogTest, TwoPlaysADayFromDayZeroThenFromDayOneAfterAReset) {
    struct Day {
        int day, play;
    };
    // Logs n plays and reads the day and the play of that day back from columns 5 and 6 of each
    // new row.
    auto plays = [&](int n) {
        std::vector<Day> out;
        for (int i = 0; i < n; ++i) {
            debugger().loggingPlayData();
            const auto c = columns(lastOf(debugger().logs(), "play-log rows"));
            out.push_back({std::stoi(c.at(5)), std::stoi(c.at(6))});
        }
        return out;
    };
    // Three plays give day 0 play 1, day 0 play 2 and day 1 play 1. After the reset the same three
    // fall on days 1, 1 and 2.
    auto first = plays(3);
    EXPECT_EQ(first[0].day, 0);
    EXPECT_EQ(first[1].day, 0);
    EXPECT_EQ(first[1].play, 2);
    EXPECT_EQ(first[2].day, 1);
    EXPECT_EQ(first[2].play, 1);
    EXPECT_EQ(columns(debugger().logs().back())[0], "手動");
    EXPECT_TRUE(h.storedValue("DEBUG.logs"));

    debugger().resetPlayData();
    auto after = plays(3);
    EXPECT_EQ(after[0].day, 1);
    EXPECT_EQ(after[1].day, 1);
    EXPECT_EQ(after[2].day, 2);
    EXPECT_EQ(debugger().logs().size(), 4u) << "header and three rows";
}

TEST_F(PlayLogTest, RowsHaveTheirFixedColumnsAndCountPlayTimeOnce) {
    // Ten minutes into the launch: a row that counted from the launch again would add them twice.
    h.advance(600000);
    debugger().loggingPlayData();
    h.advance(60000);
    debugger().loggingPlayData();
    ASSERT_EQ(debugger().logs().size(), 3u);
    const auto a = columns(debugger().logs()[1]);
    const auto b = columns(debugger().logs()[2]);
    ASSERT_EQ(a.size(), 112u);
    ASSERT_EQ(b.size(), 112u);
    EXPECT_EQ(a[108], "0");
    EXPECT_EQ(a[110], "0");
    EXPECT_EQ(a[111], "");
    EXPECT_EQ(a[7], "1") << "town";
    // Turns an "hours:minutes" text into minutes, so that the difference also holds across a full
    // hour.
    auto minutes = [](const std::string& hm) { return std::stoi(hm.substr(0, hm.find(':'))) * 60 + std::stoi(hm.substr(hm.find(':') + 1)); };
    EXPECT_EQ(minutes(b[1]) - minutes(a[1]), 1) << a[1] << " then " << b[1];
}

TEST_F(PlayLogTest, TheViewerKeepsTheLast2000LinesWhileTheStoreKeepsAll) {
    // The steps are called singly, with one save() after the loop. 2004 rows and the header make
    // 2005 lines, five more than the viewer keeps.
    for (int i = 0; i < 2004; ++i) {
        debugger().preProcess();
        debugger().logging(BalanceDebugger::ROW_MANUAL);
    }
    debugger().save();
    EXPECT_EQ(debugger().logs().size(), 2005u);
    EXPECT_EQ(debugger().viewer().lineCount(), 2000u);
    auto stored = data().get(BalanceDebugger::KEY_LOGS).as<SaveList>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 2005u);
}

TEST_F(PlayLogTest, DamagedStoredKeysStartOverWithAWarning) {
    // Three kinds of damage: text that is no number falls back to 0, numeric text is still
    // accepted as 3, and a number where the list belongs gives a new log with just its header.
    data().set(BalanceDebugger::KEY_TOTAL, "many");
    data().set(BalanceDebugger::KEY_DAYS, "3");
    data().set(BalanceDebugger::KEY_LOGS, 7);
    // Written out before the restart, so that the next start reads these values.
    h.main().so->flush();
    h.restart();
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(debugger().totalPlayCount, 0);
    EXPECT_EQ(debugger().currentDays, 3);
    EXPECT_EQ(debugger().logs().size(), 1u) << "a new log";
    EXPECT_GE(h.log().find("数値でない保存値"), 0);
    EXPECT_GE(h.log().find("新しいログ"), 0);
}

}  // namespace
}  // namespace mofu::test

namespace mofu::test {
namespace {

TEST_F(PlayLogTest, TheMainScenesOwnCompanyButtonWritesAManualRow) {
    // Marks both tutorials as done, so that the main scene opens with its buttons free to tap.
    pro().tutoStat = 999;
    pro().badgeTutoStat = 1;
    ASSERT_TRUE(h.tapTitleStart());
    ASSERT_TRUE(h.settle());
    // Counted right before the tap, so rows written on the way into the main scene do not matter.
    const auto rows = debugger().logs().size();
    ASSERT_TRUE(h.tap("main_button_jisha"));
    h.step(2);
    ASSERT_EQ(debugger().logs().size(), rows + 1);
    EXPECT_EQ(columns(debugger().logs().back())[0], "手動");
}

}  // namespace
}  // namespace mofu::test
