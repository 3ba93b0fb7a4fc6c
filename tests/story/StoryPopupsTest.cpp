/*
 * Runs the naming, certificate and news popups over the shared story fixture, with the test acting
 * as the owner that steps them. A test opens a popup, assigns it to `pop`, then alternates taps
 * and `step()`: a tap leaves a flag, and the next step lets `play_loop` see it, acts on a close
 * request and clears it. Checks on a flag itself therefore have to come before that step.
 */
#include "story/StoryFixture.h"

#include "runtime/Clock.h"
#include "runtime/Event.h"
#include "runtime/TextField.h"
#include "story/EndCallbackPops.h"
#include "story/NewsPop.h"

namespace mofu::test {
namespace {

struct StoryPopupTest : StoryTest {
    StoryPopupTest() { scenario({}); }

    template <class T>
    std::shared_ptr<T> open(std::function<void()> end = nullptr) {
        auto p = std::make_shared<T>(ctx);
        runtime.stage().addChild(p);
        if constexpr (std::is_same_v<T, NewsPop>) p->startPop();
        else p->startPop(std::move(end));
        // `pop` is normally still unset here, so these frames advance the runtime without calling
        // `play_loop`.
        step(4);  // past the button manager's guard after registration
        return p;
    }
    // Frames of the popup as its owner steps it; a close request is acted on as the owner does.
    std::shared_ptr<BasePop> pop;
    // Counts the frames that carried a close request, so a popup that goes on asking while it
    // closes is caught.
    int closeRequests = 0;
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            runtime.step();
            if (!pop || pop->stat == 0) continue;
            pop->play_loop();
            if (pop->pendingFlag() == BasePop::BTN_FLG_CLOSE) {
                ++closeRequests;
                pop->closePop();
            }
            pop->clearFlags();
        }
    }
    // Sends the event straight to the field, so its listeners run without a tap on the field.
    static void keyboard(rt::TextField& field, const char* type) {
        rt::SoftKeyboardEvent e(type);
        field.dispatchEvent(e);
    }
};

TEST_F(StoryPopupTest, NamingEmptiesTheDefaultOnceAndConfirmsOnlyAName) {
    int ends = 0;
    auto p = open<OpNamePop>([&] { ++ends; });
    pop = p;
    auto& field = *p->name_input_text;
    // The keyboard is asked for at once: its first opening empties the placed default name.
    EXPECT_TRUE(field.softKeyboardOpen());
    EXPECT_EQ(field.text(), "");
    EXPECT_TRUE(p->okBtn->visible());
    keyboard(field, rt::SoftKeyboardEvent::DEACTIVATE);
    EXPECT_TRUE(p->ngBtn->visible()) << "an empty name cannot be taken";
    EXPECT_FALSE(p->okBtn->visible());

    // Each kana takes three bytes in UTF-8, so the six bytes compared below are exactly ピヨ.
    // Closing the keyboard then drops the breaks and joins the rest into ピヨコ.
    field.setText("ピヨ\r\nコ\n");
    keyboard(field, rt::SoftKeyboardEvent::ACTIVATE);
    EXPECT_EQ(field.text().substr(0, 6), "ピヨ") << "only the first opening empties the field";
    keyboard(field, rt::SoftKeyboardEvent::DEACTIVATE);
    EXPECT_EQ(field.text(), "ピヨコ");
    EXPECT_TRUE(p->okBtn->visible());

    tapOn(p->okBtn);
    step();
    EXPECT_TRUE(p->name_kakunin->visible());
    EXPECT_EQ(p->name_text->text(), "ピヨコ");
    tapOn(p->closeBtn);  // back
    step();
    EXPECT_TRUE(p->name_input->visible());
    EXPECT_EQ(field.text(), "ピヨコ");
    step(4);
    tapOn(p->okBtn);
    step(4);
    tapOn(p->nameOkBtn);
    step();
    EXPECT_EQ(pro->playerName, "ピヨコ");
    EXPECT_TRUE(p->closing());
    EXPECT_EQ(ends, 1) << "when the closing starts";
    // Enough frames for the closing to finish, which shows that the end callback does not run a
    // second time.
    step(20);
    EXPECT_EQ(p->stat, 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(StoryPopupTest, NamesAreCappedAndBreaksAloneAreNoName) {
    auto p = open<OpNamePop>();
    pop = p;
    auto& field = *p->name_input_text;
    keyboard(field, rt::SoftKeyboardEvent::ACTIVATE);
    field.typeText(std::string(200, 'a'));
    EXPECT_EQ(field.text(), std::string(OpNamePop::NAME_MAX_CHARS, 'a'));
    field.setText("\n\n");
    keyboard(field, rt::SoftKeyboardEvent::DEACTIVATE);
    EXPECT_FALSE(p->okBtn->visible());
    // The handlers are called directly because the hidden OK button cannot be tapped. Neither may
    // bring up the confirmation or change the stored name.
    p->onOKBtn();
    p->onCloseBtn();
    EXPECT_FALSE(p->name_kakunin->visible());
    EXPECT_EQ(pro->playerName, "マザー");
}

TEST_F(StoryPopupTest, TheCertificateIsDatedTodayAndItsButtonsWaitForTheirFrame) {
    // 5 March 2027, 10:00 in the game clock's calendar (+09:00).
    ctx->clock = std::make_shared<rt::VirtualClock>(1804208400000.0);
    auto p = open<EdPop>();
    pop = p;
    // Each digit is a clip of its own holding a text field named after it. The highest number is
    // the leading digit, so 2027 reads from year_4 down to year_1.
    auto digit = [&](const std::string& name) {
        return p->ed_shojo->asMovieClip()->partAs<rt::TextField>(name + "/" + name + "_text")->text();
    };
    EXPECT_EQ(digit("year_4") + digit("year_3") + digit("year_2") + digit("year_1"), "2027");
    EXPECT_EQ(digit("month_2") + digit("month_1"), "03");
    EXPECT_EQ(digit("date_2") + digit("date_1"), "05");
    while (p->_mc->currentFrame() < EdPop::BUTTONS_ON_FRAME - 5) step();
    tapOn(p->shareBtn);
    tapOn(p->closeBtn);
    step();
    EXPECT_FALSE(p->closing());
    while (p->_mc->currentFrame() < EdPop::BUTTONS_ON_FRAME) step();
    step(4);
    tapOn(p->shareBtn);
    EXPECT_EQ(p->buttonFlg, EdPop::BTN_FLG_SHARE);
    // Cleared by hand so that the next step does not pass the share request to `play_loop`.
    p->clearFlags();
    step(4);
    tapOn(p->closeBtn);
    EXPECT_EQ(p->pendingFlag(), BasePop::BTN_FLG_CLOSE);
}

TEST_F(StoryPopupTest, TheNewsOpensReportsTwoPagesAndAsksToCloseOnce) {
    pro->selectFieldKey = 1;
    pro->newsNo = 27;
    auto p = open<NewsPop>();
    pop = p;
    EXPECT_EQ(p->pop_tv_op->news_title_text->text(), pro->dataTables->getNewsDataTitle(1));
    auto& report = *p->pop_tv_scenario;
    EXPECT_EQ(report.newsNo, 1);
    while (p->pop_tv_op->currentFrame() < p->pop_tv_op->totalFrames()) step();
    tapOn(p->pop_tv_op);  // taps during the opening do nothing
    EXPECT_EQ(report.newsCount, 0);
    // Starts at 1 because the loop above stops on the step that reached the last frame, which
    // already counts. 72 more steps make 73, and the limit of 200 turns a stuck opening into a
    // failure instead of an endless loop.
    int held = 1;
    while (!report.visible() && held < 200) {
        step();
        ++held;
    }
    EXPECT_EQ(held, 73) << "the opening's last frame stands for 73 frames";
    const std::string first = pro->dataTables->getNewsDataContents1(1);
    // The field breaks its line where the data has "@", so "AB@CD" shows "AB" first and the "@" is
    // put back to compare. Data without an "@" would fail here, as the expected part would be
    // empty.
    EXPECT_EQ(report.scenario_text->getLineText(0) + "@", first.substr(0, first.find('@') + 1));
    step(4);
    tapOn(p->pop_tv_scenario);
    step(1);
    tapOn(p->pop_tv_scenario);  // under 100 ms after the first: the same tap
    EXPECT_EQ(report.newsCount, 1);
    step(4);
    tapOn(p->pop_tv_scenario);
    EXPECT_TRUE(p->edOnFlg);
    step(60);
    EXPECT_EQ(closeRequests, 1);
    EXPECT_EQ(p->stat, 0);
}

TEST_F(StoryPopupTest, ANewsNumberWithoutAReportShowsEmptyTexts) {
    pro->selectFieldKey = 1;
    pro->newsNo = 2;  // no report airs at town 1, area 2
    // `pop` stays unset, so the checks rest on what `startPop` filled in.
    auto p = open<NewsPop>();
    EXPECT_EQ(p->pop_tv_scenario->newsNo, 0);
    EXPECT_EQ(p->pop_tv_op->news_title_text->text(), "");
    EXPECT_EQ(p->pop_tv_scenario->scenario_text->text(), "");
}

}  // namespace
}  // namespace mofu::test
