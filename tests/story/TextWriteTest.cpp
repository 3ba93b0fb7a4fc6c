#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/TextField.h"
#include "runtime/TextFormat.h"
#include "story/TextWrite.h"

namespace mofu {
namespace {

// A field of the fixed-pitch font at size 24: full-width characters 24 wide, lines 24 high. 100 wide
// holds four full-width characters (96 <= 97); 76 high holds three lines.
std::shared_ptr<rt::TextField> field(double w = 100, double h = 76) {
    auto t = std::make_shared<rt::TextField>();
    t->setSize(w, h);
    t->setMultiline(true);
    t->setDefaultTextFormat(rt::TextFormat("_ゴシック", 24, 0x000000));
    return t;
}

std::vector<std::string> lines(const rt::TextField& t) {
    std::vector<std::string> out;
    for (int i = 0; i < t.numLines(); ++i) out.push_back(t.getLineText(i));
    return out;
}

using Lines = std::vector<std::string>;

TEST(TextWrite, ReadsTheFieldsOwnMarkupAndMeasuresItsLines) {
    auto f = field();
    f->setText("前の文");
    TextWrite w(f);
    EXPECT_EQ(w.lineMax, 3);
    EXPECT_EQ(w.defFontSize, 24);
    EXPECT_NE(w.tagStart.find("SIZE=\"24\""), std::string::npos);
    EXPECT_EQ(w.tagEnd.substr(0, 7), "</FONT>");
    EXPECT_EQ(f->text(), "前の文");  // the field's content is put back
    EXPECT_FALSE(f->wordWrap());
}

// Speed 2, three characters: shown on steps 1, 3 and 5; the end pause of round(24 x 0.2) = 5 steps
// starts on step 6 and ends on step 11.
TEST(TextWrite, StepsAtTwoFramesPerCharacterThenTheEndPause) {
    auto f = field();
    TextWrite w(f);
    w.setWriteSpeed(2);
    w.addText("abc");
    w.writeStart();
    std::vector<int> results;
    std::vector<std::string> shown;
    for (int step = 1; step <= 12; ++step) {
        results.push_back(w.writeLoop());
        shown.push_back(f->text());
    }
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 0}));
    EXPECT_EQ(shown[0], "a");
    EXPECT_EQ(shown[1], "a");
    EXPECT_EQ(shown[2], "ab");
    EXPECT_EQ(shown[4], "abc");
    EXPECT_FALSE(w.isStart());
}

TEST(TextWrite, LineBreaksWrappingAndRollUp) {
    struct Case {
        const char* name;
        std::string text;
        Lines expected;
    } cases[] = {
        {"CR LF is one break", "あい\r\nうえ", {"あい", "うえ"}},
        {"a line feed and a carriage return each break", "あ\nい\rう", {"あ", "い", "う"}},
        {"theta breaks", "あいΘう", {"あい", "う"}},
        {"two breaks leave one empty line", "あ\n\nい", {"あ", "", "い"}},
        {"wraps at the width less 3", "あいうえおか", {"あいうえ", "おか"}},
        {"five lines in three show the last three", "一\n二\n三\n四\n五", {"三", "四", "五"}},
        {"markup characters show as written", "<b>&", {"<b>&"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = field();
        TextWrite w(f);
        w.addText(c.text);
        w.writeStart();
        // One character a step, as a player would see it.
        for (int i = 0; i < 100 && w.writeLoop() == TextWrite::PROCESS_OUTPUTTING; ++i) {}
        EXPECT_EQ(lines(*f), c.expected);
    }
}

TEST(TextWrite, AllAtOnceMatchesStepByStepAndLeavesTheEndPause) {
    auto stepped = field(), atOnce = field();
    TextWrite a(stepped), b(atOnce);
    for (auto* w : {&a, &b}) {
        w->addText("一二三四五六七八九十\n終わり");
        w->writeStart();
    }
    while (a.writeLoop() == TextWrite::PROCESS_OUTPUTTING) {}
    b.textAllWrite();
    EXPECT_EQ(atOnce->htmlText(), stepped->htmlText());
    EXPECT_EQ(b.getEndDelay(), 1);
    EXPECT_TRUE(b.isStart());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b.writeLoop(), TextWrite::PROCESS_WAIT_AFTER_OUTPUT);
    EXPECT_EQ(b.writeLoop(), TextWrite::PROCESS_OUTPUT_END);
    // Idle or in the end pause, writing all at once changes nothing.
    const auto before = atOnce->htmlText();
    b.textAllWrite();
    EXPECT_EQ(atOnce->htmlText(), before);
}

TEST(TextWrite, ColoursEveryOccurrenceOfARegisteredWord) {
    auto f = field(400);
    TextWrite w(f);
    w.setMachiNoDisp("_", 3);
    w.setColor("ごはん", "#1986d8");
    w.setColor("ごはん", "#ff0000");  // registered before: keeps its first colour
    w.setColor("", "#00ff00");
    w.addText("ごは_んとあさごはん");
    w.writeStart();
    w.textAllWrite();
    EXPECT_EQ(f->text(), "ごはんとあさごはん");  // the hidden character never shows
    const int blue = 0x1986d8;
    for (int i : {0, 1, 2, 6, 7, 8}) EXPECT_EQ(f->getTextFormat(i).color.value_or(0), blue) << i;
    for (int i : {3, 4, 5}) EXPECT_EQ(f->getTextFormat(i).color.value_or(0), 0) << i;
}

TEST(TextWrite, ExtraWaitsAfterCharactersAndBreaks) {
    auto f = field();
    TextWrite w(f);
    w.setMachi("、", 2);
    w.setMachiNoDisp("_", 1);
    w.addText("あ、い_う");
    w.writeStart();
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) {
        w.writeLoop();
        shown.push_back(f->text());
    }
    // あ step 1, 、 step 2, い three steps later (2 extra), う two steps later (the hidden one's 1).
    EXPECT_EQ(shown, (std::vector<std::string>{"あ", "あ、", "あ、", "あ、", "あ、い", "あ、い", "あ、いう", "あ、いう"}));
}

// Neither a character wider than the field nor a paused writer may keep the writer stepping for ever.
TEST(TextWrite, AWideCharacterTakesALineAndAPausedWriterStops) {
    auto f = field(20);
    TextWrite w(f);
    w.addText("ああ");
    w.writeStart();
    w.textAllWrite();
    EXPECT_EQ(lines(*f), (Lines{"あ", "あ"}));

    auto g = field();
    TextWrite p(g);
    p.addText("あいう");
    p.writeStart();
    p.writePause();
    p.textAllWrite();
    EXPECT_EQ(g->text(), "");
    p.writeResume();
    p.textAllWrite();
    EXPECT_EQ(g->text(), "あいう");
}

TEST(TextWrite, ClearTextKeepsTheColoursAndAddTextStartsANewLine) {
    auto f = field(400);
    TextWrite w(f);
    w.setColor("赤", "#ff0000");
    w.addText("一");
    w.addText("赤");
    w.writeStart();
    w.textAllWrite();
    EXPECT_EQ(lines(*f), (Lines{"一", "赤"}));
    w.clearText();
    EXPECT_EQ(f->text(), "");
    EXPECT_FALSE(w.isStart());
    w.addText("赤", false);
    w.writeStart();
    w.textAllWrite();
    EXPECT_EQ(f->getTextFormat(0).color.value_or(0), 0xff0000);
}

}  // namespace
}  // namespace mofu
