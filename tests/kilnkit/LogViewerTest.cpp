/*
 * Drives the on-screen log panel through its public calls and through simulated taps. Messages
 * enter a bounded line buffer, which feeds both the visible text and the copied text. The runtime
 * supplies the stage, the pointer and the ticks, while clock, time zone and clipboard are replaced
 * with controlled ones. Expected strings can therefore contain exact times. Clock and zone are
 * static, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "kilnkit/core/ResetStatics.h"
#include "kilnkit/debug/LogViewer.h"
#include "kilnkit/utility/Str.h"
#include "kilnkit/utility/TimeUtil.h"
#include "platform/headless/MemoryClipboard.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "support/LogCapture.h"

namespace mofu {
namespace {

// 2025-01-02 03:04:05 in Japan.
constexpr double kNow = 1735657200000.0 + 86400000.0 + (3 * 3600 + 4 * 60 + 5) * 1000.0;

struct Viewer : ::testing::Test {
    // Declared first, so it is destroyed last and still captures output while the other members
    // are torn down.
    test::LogCapture console;
    rt::Runtime runtime;
    std::shared_ptr<rt::Sprite> root = std::make_shared<rt::Sprite>();
    std::shared_ptr<plat::MemoryClipboard> clipboard = std::make_shared<plat::MemoryClipboard>();
    double now = kNow;

    void SetUp() override {
        // A fixed offset of nine hours keeps the expected times independent of the machine's own
        // zone.
        Str::setLocalOffset([](auto) { return std::chrono::hours(9); });
        // The clock reads the member on each call, so a test moves time by changing now. The
        // lambda holds a pointer to the fixture, which is why TearDown must remove it.
        TimeUtil::setClock([this] { return now; });
        runtime.stage().addChild(root);
    }
    void TearDown() override { resetAllStatics(); }

    // The defaults are the smallest width the panel accepts and a height that shows five lines.
    // The clipboard is replaced before any test can copy.
    std::unique_ptr<LogViewer> make(int w = 315, int h = 100) {
        auto v = std::make_unique<LogViewer>(root, 0, 0, w, h);
        v->setClipboard(clipboard);
        return v;
    }
    // Pressing and releasing at one point makes a tap. The coordinates are those of the stage, so
    // a test adds the panel's position to a button's offset.
    void tap(double x, double y) {
        runtime.pointer().down({x, y});
        runtime.pointer().up({x, y});
    }
    // The fallback text tells "nothing was copied" apart from "an empty text was copied".
    std::string copied() const { return clipboard->getText().value_or("(nothing)"); }
    // The shown lines, one per entry.
    static std::vector<std::string> shown(const LogViewer& v) {
        std::vector<std::string> out;
        const std::string text = v.viewText();
        std::size_t from = 0;
        if (text.empty()) return out;
        while (true) {
            auto cr = text.find('\r', from);
            out.push_back(text.substr(from, cr == std::string::npos ? std::string::npos : cr - from));
            if (cr == std::string::npos) return out;
            from = cr + 1;
        }
    }
};

TEST_F(Viewer, AMessageIsSplitIntoLinesOfOneTime) {
    auto v = make();
    // The final line break produces a third, empty line. All three lines carry the time and name
    // of the one message.
    v->info("one\ntwo\n", "Pro");
    now += 5000;
    v->debug("three");
    ASSERT_EQ(v->lineCount(), 4u);
    EXPECT_EQ(v->getLogs(), (std::vector<std::string>{"[01/02 03:04:05] [Pro] one", "[01/02 03:04:05] [Pro] two",
                                                      "[01/02 03:04:05] [Pro] ", "[01/02 03:04:10] three"}));
    // The view puts two spaces after the time, where getLogs() puts one.
    EXPECT_EQ(shown(*v), (std::vector<std::string>{"[01/02 03:04:05]  [Pro] one", "[01/02 03:04:05]  [Pro] two",
                                                   "[01/02 03:04:05]  [Pro] ", "[01/02 03:04:10]  three"}));
}

TEST_F(Viewer, TheTwoCopyFormsThroughTheClipboard) {
    struct Case {
        const char* what;
        bool spreadsheet;
        const char* separator;  // null: the mode's own
        std::string clipboard;
        bool confirmed;
    };
    const Case cases[] = {
        {"normal", false, nullptr,
         "ログ取得日時: 01/02 03:04:05\n\n[01/02 03:04:05] [Pro] start\n[01/02 03:04:05] x\n"
         "[01/02 03:04:05] <WARNING> low\n[01/02 03:04:05] [Net] <ERROR> down",
         true},
        {"normal with a separator", false, " | ",
         "ログ取得日時: 01/02 03:04:05\n\n[01/02 03:04:05] | [Pro] | start\n[01/02 03:04:05] | x\n"
         "[01/02 03:04:05] | <WARNING> low\n[01/02 03:04:05] | [Net] | <ERROR> down",
         true},
        {"spreadsheet", true, nullptr,
         "2025/01/02 03:04:05\tPro\tstart\n2025/01/02 03:04:05\t\tx\n2025/01/02 03:04:05\t\t<WARNING> low\n"
         "2025/01/02 03:04:05\tNet\t<ERROR> down",
         false},
    };
    // Each viewer is destroyed at the end of its pass and takes its panel along, so the tap below
    // reaches the current one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto v = make();
        runtime.step();  // the clock shows the time
        if (c.spreadsheet) v->enableSpreadSheetMode();
        if (c.separator) v->setLogSeparator(c.separator);
        v->info("start", "Pro");
        v->debug("x");
        v->warning("low");
        v->error("down", "Net");
        v->copyLogs();
        EXPECT_EQ(copied(), c.clipboard);
        const auto lines = shown(*v);
        ASSERT_FALSE(lines.empty());
        // Normal mode appends a confirmation line after copying; spreadsheet mode must not.
        EXPECT_EQ(lines.back() == "[01/02 03:04:05]  [LogViewer] コピーしました。", c.confirmed) << lines.back();
        // The copy button does the same.
        clipboard->clear();
        tap(195 + 30, 10);
        // The first copy may have added its confirmation line, so the second text can be longer
        // and only its beginning is compared.
        EXPECT_EQ(copied().substr(0, c.clipboard.size() - 10), c.clipboard.substr(0, c.clipboard.size() - 10));
    }
}

TEST_F(Viewer, ACopyWithoutAClipboardIsRefusedAndNotConfirmed) {
    auto v = make();
    v->setClipboard(nullptr);
    v->info("a");
    v->copyLogs();
    // The count stays at 1 because neither a confirmation nor the warning enters the panel's own
    // buffer; the warning goes to the console.
    EXPECT_EQ(v->lineCount(), 1u);
    EXPECT_TRUE(console.contains("[LogViewer] <WARNING> copyLogs() @ クリップボードがありません"));
}

TEST_F(Viewer, TheBufferDropsOneOldLinePerNewLine) {
    auto v = make();
    for (int i = 1; i <= 501; ++i) v->info(std::to_string(i));
    ASSERT_EQ(v->lineCount(), 500u);
    EXPECT_EQ(v->lines().front().message(), "2");
    // A smaller size does not trim the buffer at once. Each new line removes just one old line, so
    // the count stays at 500 while "x" pushes out "2" and "y" pushes out "3".
    v->setBufferSize(100);
    EXPECT_EQ(v->lineCount(), 500u);
    v->info("x");
    v->info("y");
    ASSERT_EQ(v->lineCount(), 500u);
    EXPECT_EQ(v->lines().front().message(), "4");
}

TEST_F(Viewer, ClearLeavesTheAuditLineForCopiesOnly) {
    auto v = make();
    v->info("a");
    v->clear();
    // The audit line is in the buffer but not yet in the visible text. The next message redraws
    // the view and makes it appear.
    EXPECT_EQ(v->viewText(), "");
    EXPECT_EQ(v->getLogs(), std::vector<std::string>{"[01/02 03:04:05] [LogViewer] ----- 操作ログ: ログクリア -----"});
    v->info("b");
    EXPECT_EQ(shown(*v), (std::vector<std::string>{"[01/02 03:04:05]  [LogViewer] ----- 操作ログ: ログクリア -----",
                                                   "[01/02 03:04:05]  b"}));

    auto silent = make();
    silent->enableSilentMode();
    silent->info("a");
    // Both panels lie at the same place. The silent one was added later and so receives the tap.
    tap(255 + 30, 10);  // the clear button of the panel on top
    EXPECT_EQ(silent->lineCount(), 0u);
    EXPECT_EQ(silent->viewText(), "");
    silent->copyLogs();
    // Silent mode writes no audit line, so the copy holds an empty text, which is different from
    // no copy at all.
    EXPECT_EQ(copied(), "");
}

TEST_F(Viewer, LevelsAreColouredAndOtherLevelsAreHeldButNotShown) {
    auto v = make();
    // Changes the info colour only; warnings and errors keep their own.
    v->setColor(0x00ff00);
    v->warning("w");
    v->error("e");
    v->log("loglevel:trace", "t");
    // The characters that look like markup must appear literally in the view.
    v->info("i<b>&");
    EXPECT_EQ(v->styleSheetText(), ".info { color:#00ff00; } .warning { color:#f3981d; } .error { color:#e8383d; }");
    EXPECT_EQ(shown(*v), (std::vector<std::string>{"[01/02 03:04:05]  w", "[01/02 03:04:05]  e",
                                                   "[01/02 03:04:05]  i<b>&"}));
    ASSERT_GE(v->getLogs().size(), 3u);
    EXPECT_EQ(v->getLogs()[2], "[01/02 03:04:05] t");
    // Reaches the text area by its position in the body, so a change in the order of the panel's
    // children breaks this lookup.
    auto area = std::dynamic_pointer_cast<rt::TextField>(
        std::dynamic_pointer_cast<rt::Sprite>(v->body()->getChildAt(4))->getChildAt(0));
    ASSERT_TRUE(area);
    const auto& paragraphs = area->content().paragraphs;
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0].runs.at(0).format.color, 0xf3981du);
    EXPECT_EQ(paragraphs[1].runs.at(0).format.color, 0xe8383du);
    EXPECT_EQ(paragraphs[2].runs.at(0).format.color, 0x00ff00u);
}

TEST_F(Viewer, SizesAreHeldAboveTheMinimumAndSetTheVisibleLines) {
    struct Case {
        int w, h;
        int width, height, lines;
    };
    const Case cases[] = {{100, 10, 315, 40, 1}, {0, 0, 315, 40, 1}, {400, 100, 400, 100, 5},
                          {600, 800, 600, 800, 52}, {LogViewer::UNSET, 200, 600, 200, 12}};
    // One viewer goes through all the cases, so their order matters: UNSET in the last row keeps
    // the width of 600 from the row before.
    auto v = make();
    for (const Case& c : cases) {
        v->setSize(c.w, c.h);
        EXPECT_EQ(v->panelWidth(), c.width) << c.w << "x" << c.h;
        EXPECT_EQ(v->panelHeight(), c.height);
        EXPECT_EQ(v->logViewLines(), c.lines);
    }
    for (int i = 0; i < 60; ++i) v->info(std::to_string(i));
    // Twelve of the sixty lines fit and the newest are shown, so the view runs from 48 to 59.
    ASSERT_EQ(shown(*v).size(), 12u);
    EXPECT_EQ(shown(*v).front(), "[01/02 03:04:05]  48");
}

TEST_F(Viewer, TheDotShowsAndHidesTheBodyAndTheClockRuns) {
    auto v = make();
    v->setPos(100, 200);
    // The dot sits at the panel's position and stays on the stage while the body is hidden;
    // otherwise the second tap could not bring the body back.
    tap(110, 210);
    EXPECT_FALSE(v->body()->visible());
    EXPECT_TRUE(v->dot()->parent() != nullptr);
    tap(110, 210);
    EXPECT_TRUE(v->body()->visible());
    v->close();
    EXPECT_FALSE(v->body()->visible());
    v->show();
    EXPECT_TRUE(v->body()->visible());

    now += 61000;
    // The clock text is refreshed by a tick: 61 seconds after 03:04:05 it reads 03:05:06.
    runtime.step();
    EXPECT_EQ(v->clockText(), "現在日時: 01/02 03:05:06");
}

TEST_F(Viewer, MaximiseFillsTheStageAndRestoresTheStoredPlace) {
    auto v = make();
    v->setSize(400, 300, 50, 60);
    // The button lies 155 units from the panel's left edge, and the panel starts at 50, 60.
    tap(50 + 155 + 20, 60 + 10);
    EXPECT_TRUE(v->isMaximize());
    EXPECT_EQ(v->maximizeLabel(), "▲");
    EXPECT_EQ(v->panelWidth(), 640);
    EXPECT_EQ(v->panelHeight(), 1120);
    EXPECT_EQ(v->body()->x(), 0);
    EXPECT_EQ(v->logViewLines(), 73);
    // The maximised panel starts at 0, 0, so the same button is now reached without the offset.
    tap(155 + 20, 10);
    EXPECT_FALSE(v->isMaximize());
    EXPECT_EQ(v->maximizeLabel(), "▼");
    EXPECT_EQ(v->panelWidth(), 400);
    EXPECT_EQ(v->body()->x(), 50);
    EXPECT_EQ(v->dot()->y(), 60);

    // Not attached: only the flag and the label change.
    LogViewer loose;
    EXPECT_EQ(loose.lineCount(), 0u);
    loose.setPos(5, 5);
    EXPECT_EQ(loose.panelHeight(), 100);
}

TEST_F(Viewer, ThePanelRisesAboveNewChildrenEveryTwentyTicks) {
    auto v = make();
    auto later = std::make_shared<rt::Sprite>();
    root->addChild(later);
    runtime.step(20);
    // Twenty ticks leave the newcomer on top of body and dot. The next tick raises both, with the
    // dot above the body.
    EXPECT_EQ(root->getChildIndex(later), 2);
    runtime.step();
    EXPECT_EQ(root->getChildIndex(v->body()), 1);
    EXPECT_EQ(root->getChildIndex(v->dot()), 2);
    // Moved to another container, the body goes first and the dot above it.
    auto other = std::make_shared<rt::Sprite>();
    runtime.stage().addChild(other);
    v->setParent(other, 10, 20, 500);
    // Only the newcomer remains in the old container, since body and dot have both moved.
    EXPECT_EQ(root->numChildren(), 1);
    EXPECT_EQ(other->getChildIndex(v->dot()), 1);
    EXPECT_EQ(v->panelWidth(), 500);
    EXPECT_EQ(v->body()->y(), 20);
}

TEST_F(Viewer, OnlyDebugBuildsGetOneAndDisposeLeavesNothingBehind) {
    EXPECT_EQ(LogViewer::createIfDebug(false, root), nullptr);
    auto v = LogViewer::createIfDebug(true, root, 0, 0, 600, 800);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->logViewLines(), 52);
    v->dispose();
    EXPECT_FALSE(v->initialized());
    EXPECT_EQ(root->numChildren(), 0);
    // Calls after dispose() have no effect, so the count remains 0.
    v->clear();
    v->info("after");
    EXPECT_EQ(v->lineCount(), 0u);

    // A viewer dropped without dispose takes its panel and handlers with it.
    auto w = make();
    w.reset();
    EXPECT_EQ(root->numChildren(), 0);
    tap(10, 10);
    // Runs past the twenty-tick raise as well, so a tick handler left behind by the destroyed
    // viewer would be called here.
    runtime.step(25);
}

TEST_F(Viewer, TheInitLineIsWrittenOnlyWithItsDebugSwitch) {
    LogViewer quiet;
    // Must come before the second viewer is built, because the captured console keeps earlier
    // lines.
    EXPECT_FALSE(console.contains("[LogViewer] init() @ 初期化"));
    LogViewer loud(nullptr, 0, 0, 315, 100, true);
    EXPECT_TRUE(console.contains("[LogViewer] init() @ 初期化"));
}

}  // namespace
}  // namespace mofu
