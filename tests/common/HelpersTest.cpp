/*
 * Pins exact results of the shared helpers, from number and time texts through links, share text,
 * lists and grids to clips, drawing, bitmaps and stored album pictures. Browser, clipboard and
 * file access go to recording or in-memory versions, which the tests then inspect. Clock, random
 * source and device identity are replaced through static setters, so the base fixture cleans up
 * after each test. Picture tests use a derived fixture that also installs the draw hook and
 * removes it before the base cleanup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/MyFile.h"
#include "common/MyUtil.h"
#include "common/Tutility.h"
#include "common/Utility.h"
#include "kilnkit/core/ResetStatics.h"
#include "kilnkit/utility/Random.h"
#include "kilnkit/utility/TimeUtil.h"
#include "kilnkit/utility/UrlCoding.h"
#include "platform/DeviceFacts.h"
#include "platform/PngEncoder.h"
#include "platform/headless/HeadlessFiles.h"
#include "platform/headless/MemoryClipboard.h"
#include "platform/headless/RecordingBrowser.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/MovieClip.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/render/DisplayRenderer.h"
#include "common/BaseSharedObject.h"
#include "support/LogCapture.h"

namespace mofu {
namespace {

// Cleanup sits in TearDown because it runs even when an ASSERT ends the test body early.
struct Helpers : ::testing::Test {
    void TearDown() override {
        resetAllStatics();
        plat::resetDeviceIdentity();
    }
};

TEST_F(Helpers, NumberTexts) {
    struct IntCase {
        int value;
        const char* text;
    };
    // Grouping applies to positive values only: -1234567 comes back without commas, unlike in
    // numberFormat further down. 1000005 checks that zeros inside a group are kept.
    for (auto c : {IntCase{1000005, "1,000,005"}, IntCase{2147483647, "2,147,483,647"}, IntCase{999, "999"},
                   IntCase{-1234567, "-1234567"}, IntCase{1000, "1,000"}, IntCase{10000, "10,000"},
                   IntCase{1000000, "1,000,000"}, IntCase{0, "0"}})
        EXPECT_EQ(Tutility::getCommaString(c.value), c.text) << c.value;

    struct Case {
        double value;
        const char* text;
    };
    // Digits are cut into groups of four from the right. Groups below the leading one keep their
    // zeros, so 1e8 still shows both 0000 groups, and 1e16 is held at the largest value four
    // groups can show. A fraction follows the last group unchanged.
    for (auto c : {Case{123456789, "1億2345万6789"}, Case{1e8, "1億0000万0000"}, Case{1234, "1234"},
                   Case{12345, "1万2345"}, Case{-12345, "-1万2345"}, Case{1e16, "9999兆9999億9999万9999"},
                   Case{12345.5, "1万2345.5"}})
        EXPECT_EQ(MyUtil::numberFormatJP(c.value), c.text) << c.value;

    // Fraction digits are grouped as well: .891 has only three and stays whole, while .5678 gets a
    // comma before its last three.
    for (auto c : {Case{1234567.891, "1,234,567.891"}, Case{1234.5678, "1,234.5,678"}, Case{-1000, "-1,000"}})
        EXPECT_EQ(MyUtil::numberFormat(c.value), c.text) << c.value;

    // The sign survives even when the whole part is 0, as in -0.5. The whole part wraps at 32
    // bits: 5000000000 - 4294967296 = 705032704.
    for (auto c : {Case{1234.5, "1,234.5"}, Case{0.25, "0.25"}, Case{0, "0"}, Case{-1234.5, "-1,234.5"},
                   Case{-0.5, "-0.5"}, Case{5e9, "705,032,704"}})
        EXPECT_EQ(Utility::numberFormat_precise(c.value), c.text) << c.value;

    struct ZeroCase {
        double value;
        unsigned digits;
        const char* text;
    };
    // The digit count covers the whole part only. Short numbers are padded, long ones keep their
    // last digits (12345 with 3 gives 345), and sign and fraction stay outside the count, so -3.5
    // with 2 gives -03.5.
    for (auto c : {ZeroCase{5, 3, "005"}, ZeroCase{12345, 3, "345"}, ZeroCase{-3.5, 2, "-03.5"},
                   ZeroCase{7.25, 1, "7.25"}, ZeroCase{0, 2, "00"}})
        EXPECT_EQ(MyUtil::formatZero(c.value, c.digits), c.text) << c.value;

    struct DigitCase {
        double value;
        unsigned digits;
    };
    // Sign and fraction do not count, and anything below 1 still has one digit. The last two cases
    // sit on either side of a power of ten, where a count based on a logarithm could round to the
    // wrong side.
    for (auto c : {DigitCase{0, 1}, DigitCase{999, 3}, DigitCase{1000, 4}, DigitCase{-12345, 5}, DigitCase{0.5, 1},
                   DigitCase{1e15, 16}, DigitCase{999999999999999.0, 15}})
        EXPECT_EQ(Utility::getDigit(c.value), c.digits) << c.value;

    // Only the digits of this text become full-width.
    EXPECT_EQ(MyUtil::Han2Zen("Lv12-0"), "Lv１２-０");
}

TEST_F(Helpers, TimesAndTrims) {
    using Three = std::array<std::string, 3>;
    EXPECT_EQ(MyUtil::secToArray(3725), (Three{"01", "02", "05"}));
    EXPECT_EQ(MyUtil::secToArray(0), (Three{"00", "00", "00"}));
    EXPECT_EQ(MyUtil::secToArray(-5), (Three{"00", "00", "00"}));
    // 90061.9 seconds is 25 * 3600 + 60 + 1 with the fraction dropped; hours run past 24 instead
    // of turning into days. Negative times, as above, count as zero.
    EXPECT_EQ(MyUtil::secToArray(90061.9), (Three{"25", "01", "01"}));

    // Spaces and line breaks are stripped from the ends, but tabs and the ideographic space U+3000
    // stay.
    EXPECT_EQ(MyUtil::trim("  a b \r\n"), "a b");
    EXPECT_EQ(MyUtil::trim("\ta\t"), "\ta\t");
    EXPECT_EQ(MyUtil::trim("\u3000a "), "\u3000a");
    EXPECT_EQ(MyUtil::trim(" \n "), "");

    // With the clock fixed at 10000, a start of 4000 gives 6000. A negative start or one later
    // than now gives 0, never a negative span.
    TimeUtil::setClock([] { return 10000.0; });
    EXPECT_EQ(MyUtil::getElapsedTime(4000), 6000);
    EXPECT_EQ(MyUtil::getElapsedTime(-1), 0);
    EXPECT_EQ(MyUtil::getElapsedTime(20000), 0);

    auto ja = plat::headlessDesktopIdentity();
    ja.language = "ja";
    plat::setDeviceIdentity(ja);
    EXPECT_TRUE(MyUtil::checkJP());
    ja.language = "en";
    plat::setDeviceIdentity(ja);
    EXPECT_FALSE(MyUtil::checkJP());

    // A draw of 0.5 over the ten values 1 to 10 gives 1 + floor(0.5 * 10) = 6.
    Random::setSource([] { return 0.5; });
    EXPECT_EQ(Tutility::getRandom(1, 10), 6);
}

TEST_F(Helpers, LinksGoToTheServerAndOtherApps) {
    plat::RecordingBrowser browser;
    MyUtil::_review(browser, "srv.example");
    MyUtil::_line_friend(browser, "srv.example");
    MyUtil::_fb(browser, "srv.example", "やった! 1+1");
    MyUtil::_line(browser, "srv.example", "町を制圧");
    MyUtil::_line_kidou(browser);
    MyUtil::_tw_kidou(browser);
    MyUtil::_fb_kidou(browser);
    MyUtil::_insta_kidou(browser);
    // The browser records links in call order, so this list must follow the eight calls above. The
    // first four depend on the host argument; the last four open app schemes and take none. In the
    // messages, the space, the exclamation mark and the plus sign must be escaped too.
    const std::vector<std::string> want = {
        "https://srv.example/api_v1/review.php?app_id=252",
        "https://srv.example/bk-friend?252-banner",
        "https://srv.example/api_v1/fb.php?app_id=252&fb_ins=1&in_msg=%E3%82%84%E3%81%A3%E3%81%9F%21%201%2B1",
        "https://srv.example/api_v1/line_ver2.php?in_msg=" +
            UrlCoding::percentEncode("モフランド\n町を制圧\nアプリ→https://srv.example/bk-mofu"),
        "line://nv/chat", "twitter://post?message=", "fb-messenger://", "instagram://app",
    };
    EXPECT_EQ(browser.opened(), want);
}

TEST_F(Helpers, ShareTextGoesThroughAFieldToTheClipboard) {
    rt::Runtime runtime;
    rt::TextField field;
    field.setMultiline(true);
    // Title, message and link each end with a break, and the field holds those breaks as carriage
    // returns.
    MyUtil::setShare(field, "srv.example", "10の町を制圧!");
    EXPECT_EQ(field.text(), "モフランド\r10の町を制圧!\rアプリ→https://srv.example/bk-mofu\r");
    plat::MemoryClipboard clip;
    MyUtil::copyShare(field, clip);
    // Only the first break turns back into a line feed; the field keeps the others as carriage returns.
    EXPECT_EQ(clip.getText(), "モフランド\n10の町を制圧!\rアプリ→https://srv.example/bk-mofu\r");
    // An empty message drops its whole line rather than leaving a blank one.
    MyUtil::setShare(field, "srv.example", "");
    EXPECT_EQ(field.text(), "モフランド\rアプリ→https://srv.example/bk-mofu\r");
}

TEST_F(Helpers, TextFieldsSplitIntoLists) {
    rt::Runtime runtime;
    rt::TextField field;
    field.setMultiline(true);
    field.setText("  a,b,,c \n");
    const SaveValue u;
    // The text is trimmed first. The third argument is the index of the first item, with undefined
    // filling the slots before it; left out, it acts as 1. With such padding the list ends at the
    // first empty item, so "c" is lost, while 0 returns the full split including the empty item.
    EXPECT_EQ(MyUtil::textFieldToArray(field, ","), (SaveList{u, "a", "b"}));
    EXPECT_EQ(MyUtil::textFieldToArray(field, ",", 0), (SaveList{"a", "b", "", "c"}));
    EXPECT_EQ(MyUtil::textFieldToArray(field, ",", 3), (SaveList{u, u, u, "a", "b"}));
    field.setText("1,2\n 3,4 \n\n5,6");
    // Each line is trimmed and split like a single list, with one undefined slot leading at both
    // levels unless 0 is passed for each. The blank line ends the reading, so "5,6" is missing
    // from both results.
    EXPECT_EQ(MyUtil::textFieldToArrayArray(field, ","),
              (SaveList{u, SaveValue::list({u, "1", "2"}), SaveValue::list({u, "3", "4"})}));
    EXPECT_EQ(MyUtil::textFieldToArrayArray(field, ",", 0, 0),
              (SaveList{SaveValue::list({"1", "2"}), SaveValue::list({"3", "4"})}));
}

TEST_F(Helpers, GridsTurnAndListsCopy) {
    const std::vector<std::vector<double>> grid = {{1, 2, 3}, {4.7, 5, -6.7}};
    using Grid = std::vector<std::vector<int>>;
    // This is a clockwise quarter turn: the first column read from bottom to top, 4 then 1,
    // becomes the first row. Values are cut toward zero, so 4.7 gives 4 and -6.7 gives -6. The
    // reverse version turns the other way, starting from the last column.
    EXPECT_EQ(Utility::around2dArray(grid), (Grid{{4, 1}, {5, 2}, {-6, 3}}));
    EXPECT_EQ(Utility::around2dArrayReverse(grid), (Grid{{3, -6}, {2, 5}, {1, 4}}));
    // Rows may differ in length: the result covers the longer row, and the missing cell becomes 0.
    EXPECT_EQ(Utility::around2dArray({{1}, {2, 3}}), (Grid{{2, 1}, {3, 0}}));
    EXPECT_TRUE(Utility::around2dArray({}).empty());

    const std::vector<int> list = {1, 2, 3, 4, 5};
    // Each draw takes item floor(draw * remaining) out of what is left: 0.99 * 5 picks index 4,
    // the 5; then 0 picks 1; then 0.5 * 3 picks index 1 of {2, 3, 4}, the 3. The source refers to
    // these locals, so it must not be drawn from after the body returns.
    std::vector<double> draws = {0.99, 0.0, 0.5, 0.0, 0.0};
    std::size_t i = 0;
    Random::setSource([&] { return draws[i++ % draws.size()]; });
    EXPECT_EQ(Utility::shuffle(list), (std::vector<int>{5, 1, 3, 2, 4}));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
    // The seeded order is not predicted here; sorting shows only that no item was lost or doubled.
    Random::seed(3);
    auto shuffled = Utility::shuffle(list);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, list);

    // Number and string vectors become lists, with a missing string turned into null. Text splits
    // by character, not by byte, and a plain number gives an empty list.
    EXPECT_EQ(Utility::toArray(SaveValue::make<IntVector>({7, 8})), (SaveList{7, 8}));
    EXPECT_EQ(Utility::toArray(SaveValue::make<StringVector>({std::string("a"), std::nullopt})),
              (SaveList{"a", SaveValue::null()}));
    EXPECT_EQ(Utility::toArray(SaveValue("ぴよ1")), (SaveList{"ぴ", "よ", "1"}));
    EXPECT_EQ(Utility::toArray(SaveValue(5)), SaveList{});
}

TEST_F(Helpers, ClipsSwitchTapsStepFramesAndSortByY) {
    rt::Runtime runtime;
    rt::Sprite holder;
    auto kept = std::make_shared<rt::MovieClip>();
    auto other = std::make_shared<rt::MovieClip>();
    auto label = std::make_shared<rt::TextField>();
    auto plain = std::make_shared<rt::Sprite>();
    for (auto o : std::vector<std::shared_ptr<rt::DisplayObject>>{kept, other, label, plain}) holder.addChild(o);
    // Clips and text fields outside the keep list lose their taps, and the plain sprite is left
    // alone. The kept clip still takes taps itself, but its children do not.
    Tutility::mcExceptAllMouseEnaChildFalse(holder, {kept.get()});
    EXPECT_TRUE(kept->mouseEnabled());
    EXPECT_FALSE(kept->mouseChildren());
    EXPECT_FALSE(other->mouseEnabled());
    EXPECT_FALSE(other->mouseChildren());
    EXPECT_FALSE(label->mouseEnabled());
    EXPECT_TRUE(plain->mouseEnabled() && plain->mouseChildren());
    Tutility::toEnabled(*other, true);
    EXPECT_TRUE(other->mouseEnabled() && other->mouseChildren());

    rt::MovieClip clip;
    clip.setTotalFrames(3);
    // Starting on frame 1 of 3, stepping past the last frame wraps to the first, and the clip is
    // left stopped after each step.
    for (int want : {2, 3, 1, 2}) {
        Tutility::mcNextFrame(clip);
        EXPECT_EQ(clip.currentFrame(), want);
        EXPECT_FALSE(clip.isPlaying());
    }

    Tutility::_stopAllClips(holder);
    EXPECT_FALSE(kept->isPlaying());
    Tutility::_playAllClips(holder);
    EXPECT_TRUE(kept->isPlaying() && other->isPlaying());

    rt::Sprite row;
    std::vector<std::shared_ptr<rt::DisplayObject>> items;
    // The items are added out of order so the sort has to move them: y 10, 20, 30 must land at
    // child indices 0, 1, 2. The sprite named top is not in the list and must stay above them.
    for (double y : {30, 10, 20}) {
        auto s = std::make_shared<rt::Sprite>();
        s->setY(y);
        items.push_back(s);
        row.addChild(s);
    }
    auto top = std::make_shared<rt::Sprite>();
    row.addChild(top);
    Utility::sortY(items, row);
    EXPECT_EQ(row.getChildAt(0), items[1]);
    EXPECT_EQ(row.getChildAt(1), items[2]);
    EXPECT_EQ(row.getChildAt(2), items[0]);
    EXPECT_EQ(row.getChildAt(3), top);

    auto inner = std::make_shared<rt::Sprite>();
    inner->setPosition(10, 20);
    auto outer = std::make_shared<rt::Sprite>();
    outer->setPosition(100, 200);
    outer->setScale(2);
    outer->addChild(inner);
    EXPECT_EQ(MyUtil::getGlobalPoint(*inner), (rt::Point{120, 240}));
}

TEST_F(Helpers, SectorsAndTints) {
    rt::Runtime runtime;
    rt::Sprite s;
    struct Case {
        double start, sweep;
        rt::Point inside, outside;
    };
    // Angles are in degrees and grow clockwise because y points down. In the second case (90, 1)
    // lies at about 0.6 degrees, within the 1.5 sweep, and (90, 4) at about 2.5, beyond it. In the
    // last, (80, 80) is about 113 from the centre, outside the radius of 100.
    const Case cases[] = {
        {0, 90, {50, 50}, {-10, 50}},     // a quarter below the x axis
        {0, 1.5, {90, 1}, {90, 4}},       // one piece
        {-90, 5, {2, -90}, {-2, -90}},    // a first piece of the remainder
        {0, 360, {-50, -50}, {80, 80}},   // the whole circle
    };
    for (const Case& c : cases) {
        Tutility::ougiCircle(s, 0, 0, 100, c.start, c.sweep, {0xff0000, 2}, {0x00ff00, 1});
        EXPECT_TRUE(s.graphics().hitTest(c.inside)) << c.start << "+" << c.sweep;
        EXPECT_FALSE(s.graphics().hitTest(c.outside)) << c.start << "+" << c.sweep;
    }
    // The loop ended with a full circle reaching x = -100, so a left edge of 0 also shows that
    // drawing replaces the earlier shape.
    Tutility::ougiCircle(s, 0, 0, 100, 0, 90, {0, 0}, {0x00ff00, 1});
    auto b = s.graphics().bounds(rt::Matrix(), false);
    ASSERT_TRUE(b);
    EXPECT_NEAR(b->x, 0, 1e-9);
    EXPECT_NEAR(b->right(), 100, 1e-6);
    EXPECT_NEAR(b->bottom(), 100, 1e-6);

    s.setAlpha(0.3);
    // The amount mixes toward the colour: multipliers become 1 - 0.5 and red gains 255 * 0.5 =
    // 127.5. The earlier alpha of 0.3 is not kept; the alpha multiplier goes back to 1.
    Tutility::changeColor(s, "0xFF0000", 0.5);
    EXPECT_EQ(s.colorTransform(), rt::ColorTransform(0.5, 0.5, 0.5, 1, 127.5, 0, 0, 0));
    // Decimal text works as well as hex: 65280 is 0x00FF00, pure green.
    Tutility::changeColor(s, "65280", 1);
    EXPECT_EQ(s.colorTransform(), rt::ColorTransform(0, 0, 0, 1, 0, 255, 0, 0));
    // Text that is not a number counts as colour 0, so the sprite only darkens, to 1 - 0.25.
    Tutility::changeColor(s, "red", 0.25);
    EXPECT_EQ(s.colorTransform(), rt::ColorTransform(0.75, 0.75, 0.75, 1, 0, 0, 0, 0));
}

struct Pictures : Helpers {
    rt::Runtime runtime;
    void SetUp() override { rt::DisplayRenderer::installDrawHook(); }
    // This override replaces the base version, so it has to call it to keep the shared cleanup.
    void TearDown() override {
        rt::setDrawHook(nullptr);
        Helpers::TearDown();
    }
    // An 8 x 8 picture in four coloured quarters.
    static std::shared_ptr<rt::BitmapData> quarters() {
        auto p = std::make_shared<rt::BitmapData>(8, 8, true, 0);
        p->fillRect({0, 0, 4, 4}, 0xFFFF0000);
        p->fillRect({4, 0, 4, 4}, 0xFF00FF00);
        p->fillRect({0, 4, 4, 4}, 0xFF0000FF);
        p->fillRect({4, 4, 4, 4}, 0xFFFFFFFF);
        return p;
    }
};

TEST_F(Pictures, ResizeCaptureAndSlice) {
    auto src = quarters();
    // Both helpers have the same signature and must behave alike, so one loop runs the same checks
    // on each. At 0.3 the width of 2.4 becomes 2.
    for (auto* resize : {&Tutility::bitmapDataResize, &MyUtil::createReSizeBitmapData}) {
        auto half = resize(src, 0.5);
        ASSERT_TRUE(half);
        EXPECT_EQ(half->width(), 4);
        EXPECT_EQ(half->height(), 4);
        EXPECT_TRUE(half->transparent());
        EXPECT_EQ(half->getPixel32(0, 0), 0xFFFF0000u);
        EXPECT_EQ(half->getPixel32(3, 3), 0xFFFFFFFFu);
        EXPECT_EQ(resize(src, 0.3)->width(), 2);
    }

    rt::Sprite clip;
    clip.graphics().beginFill(0xFF0000);
    clip.graphics().drawRect(0, 0, 10, 10);
    clip.graphics().endFill();
    // The capture starts at (5, 5), so pixel (1, 1) lies inside the 10 x 10 square and pixel (7,
    // 7) outside it. The result has no alpha, so empty areas come out as opaque black.
    auto shot = MyUtil::clipToBitmapData(clip, 5, 5, 10, 10, 1);
    EXPECT_FALSE(shot->transparent());
    EXPECT_EQ(shot->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(shot->getPixel32(7, 7), 0xFF000000u);

    // The two numbers are counts of columns and rows, not tile sizes: 8 / 2 gives tiles 4 wide,
    // listed row by row and already placed at their source positions. A count of 0 gives an empty
    // list.
    auto tiles = Utility::bitmapSlicer(src, 2, 2);
    ASSERT_EQ(tiles.size(), 4u);
    const std::uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tiles[i]->bitmapData()->width(), 4);
        EXPECT_EQ(tiles[i]->bitmapData()->getPixel32(2, 2), colours[i]) << i;
        EXPECT_EQ(tiles[i]->x(), (i % 2) * 4.0);
        EXPECT_EQ(tiles[i]->y(), (i / 2) * 4.0);
        EXPECT_TRUE(tiles[i]->smoothing());
    }
    EXPECT_TRUE(Utility::bitmapSlicer(src, 0, 2).empty());
    // Two columns over a width of 10 put the second tile at x = 5, still inside the red square.
    auto sliced = Utility::mcSlicer(clip, 10, 10, 2, 1);
    ASSERT_EQ(sliced.size(), 2u);
    EXPECT_EQ(sliced[1]->bitmapData()->getPixel32(0, 0), 0xFFFF0000u);
}

// A store that counts its flushes.
struct CountingStore : BaseSharedObject {
    int flushes = 0;
    bool flush() override {
        ++flushes;
        return true;
    }
};

TEST_F(Pictures, AlbumPicturesAreSavedAsObjectFilesAndDeleted) {
    test::LogCapture console;
    auto files = std::make_shared<plat::HeadlessFiles>();
    CountingStore so;
    auto src = quarters();

    // Saving needs the number list in the store. Without it the call fails before any file is
    // written and logs the reason.
    EXPECT_FALSE(Tutility::bitmapDataSave(so, *src, 3, files));
    EXPECT_FALSE(MyFile("mofu_3.png", files).exists());
    EXPECT_TRUE(console.contains("[Tutility] <ERROR> bitmapDataSave() @ \"stageBitmapDataNo\" が配列ではありません"));

    // Saving number 3 writes at index 3, so the one-item list grows and the skipped slots 1 and 2
    // stay undefined.
    so.data["stageBitmapDataNo"] = SaveValue::list({0});
    ASSERT_TRUE(Tutility::bitmapDataSave(so, *src, 3, files));
    EXPECT_EQ(so.data.get("stageBitmapDataNo"), SaveValue::list({0, SaveValue(), SaveValue(), 3}));
    EXPECT_EQ(so.flushes, 1);
    auto stored = MyFile("mofu_3.png", files).read();
    ASSERT_TRUE(stored && std::holds_alternative<Bytes>(*stored));
    const auto& png = std::get<Bytes>(*stored);
    auto image = plat::PngEncoder::decode(png.data(), png.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 8);
    EXPECT_EQ(image->rgba, std::vector<std::uint8_t>(src->pixels(), src->pixels() + src->byteSize()));

    EXPECT_FALSE(Tutility::bitmapDataDelete(so, 3, files));
    EXPECT_TRUE(MyFile("mofu_3.png", files).exists()) << "the file stays when the album cannot be updated";
    // The picture number is also the index into this list: deleting 3 removes "d" and shortens the
    // list, then flushes once more.
    so.data["album_maisu"] = SaveValue::list({"a", "b", "c", "d"});
    EXPECT_TRUE(Tutility::bitmapDataDelete(so, 3, files));
    EXPECT_FALSE(MyFile("mofu_3.png", files).exists());
    EXPECT_EQ(so.data.get("album_maisu"), SaveValue::list({"a", "b", "c"}));
    EXPECT_EQ(so.flushes, 2);
    // With the file already gone the call still succeeds, but it does not flush again.
    EXPECT_TRUE(Tutility::bitmapDataDelete(so, 3, files)) << "nothing to delete";
    EXPECT_EQ(so.flushes, 2);
}

}  // namespace
}  // namespace mofu
