/*
 * Plays short made-up dialogues through the story box and checks what is shown, heard and waited
 * for, frame by frame. A test writes its rows with scenario(), starts a story by its key with
 * play(), then moves time with frame() and framesUntil(). Taps take effect when a frame runs, so
 * tap() is followed by frame(). The host stands in for the scene around the box: it records popups
 * and control changes, and the tests set its counters or call its lastEnd to answer an event.
 */
#include "story/StoryFixture.h"

#include "runtime/TextField.h"
#include "story/KaiwaBoxMC.h"
#include "story/StoryStillMC.h"
#include "story/TextWrite.h"

namespace mofu::test {
namespace {

using K = KaiwaBoxPop;

Row text(int key, std::string body, std::string speaker = "") { return Row{key, std::move(speaker), std::move(body), ""}; }
// The body is optional, since a row may carry both a word and a text to show.
Row action(int key, std::string word, std::string body = "") { return Row{key, "", std::move(body), std::move(word)}; }

// Frames from the tap that plays a row until the row after it is written.
TEST_F(StoryTest, WaitsAndTheBlackOutLastTheirFrames) {
    // The longer waits last 24 frames a second plus one: 1.5 gives 37 and 3.0 gives 73. The 0.5
    // wait lasts as long as the 1.0 wait, 25 frames.
    struct Case {
        const char* word;
        int frames;
    } cases[] = {{"wait_0.5", 25}, {"wait_1.0", 25}, {"wait_1.5", 37}, {"wait_3.0", 73}, {"black_out", 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        scenario({text(5, "前"), action(5, c.word), text(5, "後")});
        play(5);
        // Lets the text animation finish; a tap during it would be ignored.
        frame(8);
        tap();
        // This frame handles the tap and is not part of the counted frames.
        frame();
        EXPECT_EQ(framesUntil([&] { return body() == "後"; }), c.frames);
    }
}

TEST_F(StoryTest, TheBlackOutFadesTheBoxOnceOverFourFrames) {
    scenario({text(5, "前"), action(5, "black_out"), text(5, "後")});
    play(5);
    frame(8);
    tap();
    frame();
    EXPECT_EQ(box->black_out->currentFrame(), 2);
    EXPECT_EQ(framesUntil([&] { return box->kaiwaBoxMC->alpha() == 0; }), 4);
    EXPECT_EQ(box->kaiwaBoxMC->kaiwaBoxDispFlg, KaiwaBoxMC::DISP_TAIKI);
}

TEST_F(StoryTest, TheSkipControlEndsTheOpeningInsideAWait) {
    scenario({text(1, "前"), action(1, "wait_3.0"), text(1, "後")});
    // Selects BGM_lastboss as the music after the end, which is checked below.
    pro->soundFlg = 2;
    int ends = 0;
    play(Pro::STORY_KEY_OP, [&] { ++ends; });
    EXPECT_TRUE(box->test_skip_button->visible());
    frame(8);
    tap();
    // Three frames into a wait of 73, so the skip must break off a wait that is still running.
    frame(3);
    ASSERT_EQ(box->storyStat, K::STAT_DELAY);
    box->buttonFlg = K::BTN_FLG_TEST_SKIP;
    frame();
    EXPECT_EQ(box->storyStat, K::STAT_END);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(played("BGM_lastboss"), 1);
    EXPECT_FALSE(box->test_skip_button->visible());
    // The box still has to close after the dialogue has ended, and closing must not call the end
    // function a second time.
    EXPECT_GT(framesUntil([&] { return box->stat == 0; }), 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(StoryTest, TheMusicAfterTheEndFollowsTheAreaUnlessABossWasBeaten) {
    scenario({text(5, "a"), text(6, "b")});
    // Starts as true so that the test also fails if the end function is not called.
    bool winBeforeEnd = true;
    play(Pro::STORY_KEY_STAGE1_BOSS_ED, [&] { winBeforeEnd = played("BGM_lastboss_win") > 0; });
    frame(8);
    next();
    EXPECT_EQ(box->storyStat, K::STAT_END);
    EXPECT_FALSE(winBeforeEnd) << "the next-town popup comes first";
    EXPECT_EQ(played("BGM_lastboss_win"), 1);

    struct Case {
        int soundFlg;
        const char* music;
    } cases[] = {{1, "BGM_midboss"}, {3, "BGM_midboss"}, {2, "BGM_lastboss"}, {0, "BGM_main"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soundFlg);
        // Cases 1 and 3 want the same track, so the music is stopped to make each case start it
        // anew.
        main->soundMaster->stopBGM();
        // played() counts over the whole test, so a case compares with the count before it.
        const int before = played(c.music);
        pro->soundFlg = c.soundFlg;
        play(5);
        frame(8);
        next();
        EXPECT_EQ(played(c.music), before + 1);
    }
}

TEST_F(StoryTest, TheBossCameraPansOutAndLandsBackExactly) {
    scenario({action(4, "event_camera_boss"), text(4, "後")});
    play(4);
    frame();
    EXPECT_FALSE(box->visible());
    EXPECT_TRUE(pro->tutoStopFlg && pro->tutoStopKyoukaFlg);
    // From -13861, 27 steps of 500 reach -361, still below -300. The next step passes that limit
    // and ends the pan out.
    frame(27);
    EXPECT_LT(field->y(), -300);
    frame();
    EXPECT_GE(field->y(), -300) << "28 steps of 500";
    EXPECT_GT(framesUntil([&] { return body() == "後"; }), 0);
    // Must match exactly, as a remainder from the steps would leave the field shifted for the rest
    // of the game.
    EXPECT_EQ(field->y(), -13861);
    EXPECT_TRUE(pro->tutoStopFlg);
    // The end of the camera event releases the upgrade stop but keeps the general one.
    EXPECT_FALSE(pro->tutoStopKyoukaFlg);
    EXPECT_TRUE(box->visible());
}

// The ending plays without a field: the field's actions do nothing and the dialogue goes on.
TEST_F(StoryTest, FieldActionsWithoutAFieldGoOn) {
    for (const char* word : {"event_camera_egg", "event_camera_hiyoko", "event_camera_boss", "event_camera_niwatori",
                             "event_camera_enemy", "event_yubi_mother", "event_hepl_1"}) {
        SCOPED_TRACE(word);
        // The host is shared by the cases, and a counter left over from one event could let the
        // next go on by itself.
        host->counters.fill(0);
        scenario({action(27, word), text(27, "後")});
        play(27, nullptr, false);
        frame(20);
        // The help event waits for its popup even without a field, so the test closes it. The
        // other words go on unaided.
        if (box->storyStat == K::STAT_EVENT_OPEN_HELP) host->lastEnd();
        EXPECT_EQ(body(), "後");
    }
}

TEST_F(StoryTest, TheSkillEventShowsTheBarHoldsTwoSecondsAndFadesBackInFiveFrames) {
    scenario({action(33, "event_yubi_skill"), text(33, "後")});
    play(33);
    frame(2);
    EXPECT_FALSE(box->visible());
    EXPECT_TRUE(host->controls[StoryControl::SkillBar]);
    // 48 frames are two seconds at 24 frames a second.
    EXPECT_EQ(framesUntil([&] { return host->counters[int(StoryCounter::Skill)] == 3; }), 48);
    frame();
    EXPECT_EQ(box->alpha(), 0);
    // The next row is not written until the box has faded back in.
    EXPECT_EQ(framesUntil([&] { return body() == "後"; }), 5);
    EXPECT_EQ(box->alpha(), 1);
}

TEST_F(StoryTest, TheSummonEventComesBackByItselfWithTheBattleRunning) {
    scenario({action(2, "event_yubi_mother"), text(2, "後")});
    play(2);
    // Set by hand so that the check below shows the event itself lets the battle run again.
    field->tutoFieldStopFlg = true;
    // Looks no further than 30 frames, and no tap or counter change helps it along.
    EXPECT_GT(framesUntil([&] { return body() == "後"; }, 30), 0);
    EXPECT_TRUE(host->autoSummon);
    EXPECT_FALSE(field->tutoFieldStopFlg);
    EXPECT_EQ(host->counters[int(StoryCounter::Mother)], 5);
}

TEST_F(StoryTest, TheUpgradeEventWaitsForTheScene) {
    scenario({action(3, "event_yubi_kyouka"), text(3, "後")});
    play(3);
    frame(30);
    EXPECT_TRUE(host->controls[StoryControl::TutYubiKyouka]);
    EXPECT_TRUE(host->controls[StoryControl::MainButtonMother]);
    host->counters[int(StoryCounter::Kyouka)] = 3;  // the upgrade button was tapped
    // A counter of 3 is not enough: the dialogue stays put until the scene reports 5.
    frame(30);
    EXPECT_EQ(body(), "");
    host->counters[int(StoryCounter::Kyouka)] = 5;  // the lesson is done in the panel
    EXPECT_EQ(framesUntil([&] { return body() == "後"; }), 5);
}

TEST_F(StoryTest, AStillWithNoTextGoesOnAtOnceAndASecondOneReplacesIt) {
    // The last two texts of a row are the sound and the number of the still. An empty body gives
    // the player nothing to read, so the row does not wait for a tap.
    scenario({Row{5, "", "", "disp_pic", "", "SE_suzume", "3"}, Row{5, "", "一", "disp_pic", "", "", "4"}, text(5, "二")});
    play(5);
    frame();
    EXPECT_EQ(body(), "一") << "the second row plays in the first frame";
    EXPECT_EQ(played("SE_suzume"), 1);
    EXPECT_EQ(box->stillMC->stillNo, 4);
    EXPECT_EQ(box->stillMC->dispFlg, StoryStillMC::DISP_START);
    frame(8);
    EXPECT_EQ(box->stillMC->dispFlg, StoryStillMC::DISP_END);
}

TEST_F(StoryTest, BodiesTakeOneBreakColouredWordsAndTheEscapedName) {
    scenario({text(5, "a@b@c", "niwatoriName と niwatoriName"), text(5, "$ごはん$とごはん"), text(5, "x$yz"),
              text(5, "あ$$い")});
    pro->playerName = "<b>&";
    play(5);
    frame(8);
    EXPECT_EQ(box->kaiwaBoxMC->honbunText->getLineText(0), "a");
    // The first @ breaks the line, the second stays in the text.
    EXPECT_EQ(box->kaiwaBoxMC->honbunText->getLineText(1), "b@c");
    // The first niwatoriName is replaced, the second is left. The markup characters of the
    // player's name must appear as typed and not be read as tags.
    EXPECT_EQ(box->kaiwaBoxMC->charaNameText->text(), "<b>& と niwatoriName");
    next();
    auto& t = *box->kaiwaBoxMC->honbunText;
    EXPECT_EQ(body(), "ごはんとごはん");
    // The marks pick a word, and its other occurrences are coloured too: letters 0 to 2 stood
    // between the marks, 4 to 6 did not, and the と at 3 stays plain.
    for (int i : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(t.getTextFormat(i).color.value_or(0), 0x1986d8u) << i;
    EXPECT_NE(t.getTextFormat(3).color.value_or(0), 0x1986d8u);
    next();
    // A single $ is removed and colours nothing.
    EXPECT_EQ(body(), "xyz");
    for (int i : {0, 1, 2}) EXPECT_NE(t.getTextFormat(i).color.value_or(0), 0x1986d8u) << i;
    next();
    // An empty pair disappears as well.
    EXPECT_EQ(body(), "あい");
}

TEST_F(StoryTest, TheBodySitsByItsLineCount) {
    const std::string twentyFive = "一二三四五六七八九十一二三四五六七八九十一二三四五";
    // The last body has 50 characters and no @, so its three lines come from wrapping.
    scenario({text(5, "一行"), text(5, "一行@二行"), text(5, twentyFive + twentyFive)});
    play(5);
    frame(8);
    EXPECT_EQ(box->kaiwaBoxMC->honbunText->y(), KaiwaBoxMC::BODY_Y_OTHER);
    next();
    EXPECT_EQ(box->kaiwaBoxMC->honbunText->y(), KaiwaBoxMC::BODY_Y_TWO_LINES);
    next();
    EXPECT_EQ(box->kaiwaBoxMC->honbunText->numLines(), 3);
    // Three lines sit where one line does; the two-line position is a special case, not a step in
    // a series.
    EXPECT_EQ(box->kaiwaBoxMC->honbunText->y(), KaiwaBoxMC::BODY_Y_OTHER);
}

TEST_F(StoryTest, TheNameFrameMarksTheActiveSpeakersSide) {
    auto row = [](std::string speaker, int left, int leftGray, int right, int rightGray) {
        Row r = text(5, "本文", std::move(speaker));
        r.left = left, r.leftGray = leftGray, r.right = right, r.rightGray = rightGray;
        return r;
    };
    // The speaker's side is the one whose portrait is not grey. With neither grey the right side
    // is marked, and without a speaker or without portraits the plain frame is used.
    scenario({row("長老", 2, 0, 1, 1), row("長老", 2, 0, 1, 0), row("", 2, 0, 1, 0), row("長老", 0, 0, 0, 0)});
    play(5);
    frame(8);
    auto frames = [&] {
        auto& b = *box->kaiwaBoxMC;
        return std::array<bool, 3>{b.kaiwa_frame_text_left->visible(), b.kaiwa_frame_text_right->visible(),
                                   b.kaiwa_frame_text_bg->visible()};
    };
    EXPECT_EQ(frames(), (std::array<bool, 3>{true, false, false}));
    EXPECT_LT(box->kaiwa_chara_left->scaleX(), 0) << "the left portrait faces the other way";
    EXPECT_TRUE(box->kaiwa_chara_right->visible());
    next();
    EXPECT_EQ(frames(), (std::array<bool, 3>{false, true, false}));
    next();
    EXPECT_EQ(frames(), (std::array<bool, 3>{false, false, true}));
    next();
    EXPECT_EQ(frames(), (std::array<bool, 3>{false, false, true}));
    EXPECT_FALSE(box->kaiwa_chara_left->visible());
    // The scale is still negative after four rows, so the mirroring must not be repeated per row,
    // which would flip the portrait back.
    EXPECT_LT(box->kaiwa_chara_left->scaleX(), 0) << "mirrored once, not back again";
}

TEST_F(StoryTest, TapsDuringTheTextAnimationAreIgnoredAndTwoInAFrameCountOnce) {
    scenario({text(5, "一"), text(5, "二"), text(5, "三")});
    play(5);
    frame();
    const int ok = played("SE_button_ok");
    tap();
    frame();
    EXPECT_EQ(body(), "一");
    EXPECT_EQ(played("SE_button_ok"), ok) << "ignored without a sound";
    frame(8);
    tap();
    // Both taps fall before one frame. If they counted separately, the body would be "三".
    tap();
    frame();
    EXPECT_EQ(body(), "二");
    EXPECT_EQ(played("SE_button_ok"), ok + 1);
}

TEST_F(StoryTest, TheEndingPictureShowsAfterItsRecord) {
    // Record 0 is the header, so these fill records 1 to 214 and the ending starts at 215. Their
    // key must be below 27, because the story lookup stops at a larger key.
    std::vector<Row> rows(214, text(26, "前"));
    rows.push_back(text(27, "下"));
    rows.push_back(text(27, "上"));
    scenario(rows);
    play(Pro::STORY_KEY_ED, nullptr, false);
    frame(8);
    EXPECT_EQ(box->currentScenarioIdx, 215);
    EXPECT_EQ(box->ed_background->alpha(), 0);
    // Moving on from record 215 to 216 brings up the picture.
    next();
    EXPECT_EQ(box->ed_background->alpha(), 1);
    EXPECT_TRUE(box->ed_background->visible());
}

// A two-second wait in the ending clears the picture again, wherever it stands.
TEST_F(StoryTest, ATwoSecondWaitInTheEndingClearsThePictureAboveItsRecord) {
    std::vector<Row> rows(214, text(26, "前"));
    rows.push_back(text(27, "下"));
    rows.push_back(text(27, "上"));
    rows.push_back(action(27, "wait_2.0"));
    rows.push_back(text(27, "後"));
    scenario(rows);
    play(Pro::STORY_KEY_ED, nullptr, false);
    frame(8);
    next();
    ASSERT_EQ(box->ed_background->alpha(), 1);
    // Goes on to the wait at record 217, which hides the picture but leaves tut_background in
    // place.
    next();
    ASSERT_EQ(box->currentScenarioIdx, 217);
    EXPECT_EQ(box->storyStat, K::STAT_DELAY);
    EXPECT_EQ(box->ed_background->alpha(), 0);
    EXPECT_TRUE(box->tut_background->visible());
}

// The row after a black-out is written while the screen is still black: taps wait until it clears.
TEST_F(StoryTest, TheRowAfterABlackOutTakesTapsOnceTheBlackClears) {
    scenario({text(5, "前"), action(5, "black_out"), text(5, "後"), text(5, "次")});
    play(5);
    frame(8);
    tapOn(box);
    frame();
    ASSERT_GT(framesUntil([&] { return body() == "後"; }), 0);
    auto black = box->black_out->timelineChild("black");
    // Long enough for the text animation to end, so the black screen alone is what blocks the next
    // tap.
    frame(8);
    ASSERT_EQ(black->alpha(), 1);
    tapOn(box);
    frame();
    EXPECT_EQ(body(), "後");
    // Taps count as soon as the black starts to fade, not when it is gone.
    ASSERT_GT(framesUntil([&] { return black->alpha() < 1; }), 0);
    tapOn(box);
    frame();
    EXPECT_EQ(body(), "次");
}

TEST_F(StoryTest, AStoryWithoutAFirstLineEndsOnItsFirstStep) {
    scenario({text(5, "a")});
    int ends = 0;
    // No row has key 9. The dialogue must still end and call its end function, or the game would
    // wait for it for good.
    play(9, [&] { ++ends; });
    frame();
    EXPECT_EQ(box->storyStat, K::STAT_END);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(box->closing());
    EXPECT_GE(console.find("no first line in story 9"), 0);
}

// Cells read by position: a row without its later cells is an empty row, one without a line number ends
// the dialogue.
TEST_F(StoryTest, ShortRowsReadAsEmptyCells) {
    // Record 2 has a line number but no name or body, so it is passed over. Record 4 stops after
    // the key, so the dialogue ends there and "五" is not shown.
    scenarioText("No\tKey\tRemark\tLine\tName\tBody\n1\t5\t\t1\t\t一\n2\t5\t\t2\n3\t5\t\t3\t\t三\n4\t5\n5\t5\t\t5\t\t五\n");
    int ends = 0;
    play(5, [&] { ++ends; });
    frame(8);
    EXPECT_EQ(body(), "一");
    next();
    EXPECT_EQ(body(), "三") << "the short row shows nothing and goes on";
    next();
    EXPECT_EQ(box->storyStat, K::STAT_END);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(body(), "三");
}

TEST_F(StoryTest, AnUnknownWordIsATextRowAndAChoiceWaitsForATap) {
    scenario({action(5, "dance", "x"), action(5, "choice", "y"), text(5, "z")});
    play(5);
    frame(8);
    EXPECT_EQ(body(), "x");
    next();
    EXPECT_EQ(body(), "y");
    EXPECT_EQ(box->storyStat, K::STAT_CHOICES_MAE);
    // Time alone does not move a choice on.
    frame(30);
    EXPECT_EQ(body(), "y");
    next();
    EXPECT_EQ(body(), "z");
}

TEST_F(StoryTest, PopupsOfADialogueResumeItOnceAndNeverAfterItsEnd) {
    scenario({action(1, "event_name_input"), text(1, "後"), action(1, "event_hepl_2"), text(1, "終")});
    play(Pro::STORY_KEY_OP);
    frame();
    // Asserted, not just expected, because back() on an empty list is undefined.
    ASSERT_FALSE(host->calls.empty());
    ASSERT_EQ(host->calls.back(), "naming");
    EXPECT_EQ(box->storyStat, K::STAT_EVENT_OPEN_NAME);
    tap();
    frame();
    EXPECT_EQ(body(), "") << "taps wait for the popup";
    // Kept as a copy, since the help popup later puts its own end function in lastEnd.
    auto resume = host->lastEnd;
    resume();
    EXPECT_EQ(body(), "後");
    // Without a guard this call would skip past "後" to the help row.
    resume();  // a second call of the same end function
    EXPECT_EQ(body(), "後");
    frame(8);
    next();
    ASSERT_FALSE(host->calls.empty());
    // The word ends in 2 but the host is asked for help 3.
    ASSERT_EQ(host->calls.back(), "help 3");
    // The skip control ends the dialogue while the help is open; the help's later close does nothing.
    box->buttonFlg = K::BTN_FLG_TEST_SKIP;
    frame();
    host->lastEnd();
    EXPECT_EQ(box->storyStat, K::STAT_END);
    EXPECT_EQ(body(), "後");
    box->_delete();
    box.reset();
    // The popup's end function can outlive the box, so it must not touch the box without checking
    // that it still exists.
    host->lastEnd();
}

}  // namespace
}  // namespace mofu::test
