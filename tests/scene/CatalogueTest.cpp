// The skill popups, the rewarded-video round trip through the ad stand-in, the story-action popups and
// the town-list steps of the popup driver.
#include <string>

#include "Pop/navigation/TownListPops.h"
#include "Pop/rewards/GachaPops.h"
#include "Pop/rewards/HojuPop.h"
#include "SceneFixture.h"
#include "ads/AdManager.h"
#include "ads/DefaultVideoLoading.h"
#include "ads/VideoAdResult.h"
#include "field/SkillPops.h"
#include "runtime/Runtime.h"
#include "runtime/TextField.h"
#include "services/MyAnalytics.h"
#include "shell/MainShori.h"
#include "story/EndCallbackPops.h"

namespace mofu::test {
namespace {

// A press and release at the centre of a popup's control, as the player's finger would.
void press(GameHarness& h, const std::shared_ptr<rt::DisplayObject>& control) {
    // A fatal assertion leaves just this helper, not the test that called it, so a missing control
    // is reported and the test runs on.
    ASSERT_TRUE(control);
    const rt::Point p = control->getBounds(nullptr).center();
    auto& r = h.runtime();
    // The pointer is moved first so that it is already over the control when the press arrives.
    r.pointerMove(p);
    r.pointerDown(p);
    r.pointerUp(p);
    h.advance(2);
}

std::string textOf(const BasePop& pop, const char* path) {
    auto t = pop.partAs<rt::TextField>(path);
    // The marker tells a missing field from one whose text is empty.
    return t ? t->text() : "<none>";
}

}  // namespace

TEST_F(SceneTest, ARewardedResultComesOnceAndOnlyAFinishedVideoIsCounted) {
    auto s = watchedScene();
    AdManager& ads = *h.main().adManager;
    VideoSim video{h};
    // The cancelled video must come first: the check on the seconds since the last reward expects
    // that no finished video lies in the recent past.
    for (const char* result : {VideoAdResult::canceled, VideoAdResult::finished}) {
        SCOPED_TRACE(result);
        ASSERT_TRUE(video.waitRewardedReady());
        const int before = ads.rewardedVideoCount();
        std::string got;
        int answers = 0;
        // The callback writes to variables of this loop round, so the result has to arrive before
        // the round ends; video.end() sees to that.
        ads.playRewardedAd("SkillResetPop", [&](const std::string& r) {
            got = r;
            ++answers;
        });
        EXPECT_EQ(got, "") << "the video is on screen";
        EXPECT_TRUE(video.showing());
        EXPECT_TRUE(pro().adFlg);
        ASSERT_TRUE(video.end(result));
        h.step(2);
        EXPECT_EQ(got, result);
        // Two further frames have passed by now, so a repeated answer would have raised the count
        // above 1.
        EXPECT_EQ(answers, 1);
        const bool finished = std::string(result) == VideoAdResult::finished;
        EXPECT_EQ(ads.rewardedVideoCount(), before + (finished ? 1 : 0));
        EXPECT_EQ(ads.getLastRewardVideoSec() < 30, finished);
    }
    const auto& sent = MainShori::instance()->analytics->sent();
    // Two videos were shown under this name, but the cancelled one sends no event.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "RV-SkillResetPop"), 1);

    // No video comes: the wait popup runs out and answers "timeout", which counts nothing.
    std::string got;
    // With loading stalled, the request finds no video and the wait popup stays up until it gives
    // up.
    video.stallRewardedLoads();
    ads.playRewardedAd("houchiBonusPop", [&](const std::string& r) { got = r; });
    EXPECT_TRUE(ads.videoLoading()->visible());
    ASSERT_TRUE(video.end(VideoAdResult::timeout));
    EXPECT_EQ(got, VideoAdResult::timeout);
    EXPECT_FALSE(ads.videoLoading()->visible());
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "RV-houchiBonusPop"), 0);
}

// Skill 1 is cooling down and skill 2 is running. A finished video must make the first ready and
// leave the second alone; the other results change neither. Failed and timeout also bring up the
// notice that no ad was available, while a cancelled video, the player's own choice, brings none.
TEST_F(SceneTest, TheSkillResetVideoReadiesOnlyTheCoolingSkillsAndOnlyWhenFinished) {
    struct Case {
        const char* result;
        bool reset;
        bool noAd;
    };
    // The timeout case has to stay last, because it relies on the videos before it having used up
    // the stock.
    const Case cases[] = {
        {VideoAdResult::finished, true, false},
        {VideoAdResult::canceled, false, false},
        {VideoAdResult::failed, false, true},
        {VideoAdResult::timeout, false, true},
    };
    // A result the asker does not know counts as a video that could not be shown.
    EXPECT_EQ(videoOutcome("interrupted"), VideoOutcome::Failed);
    auto s = watchedScene();
    VideoSim video{h};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const bool timeout = std::string(c.result) == VideoAdResult::timeout;
        // The video before the timeout case used up the stock, so that request waits.
        if (!timeout) ASSERT_TRUE(video.waitRewardedReady());
        pro().getSkillStats[1] = pro().getSkillStats[2] = 1;
        pro().skillIntervalStat[1] = 2;  // cooling
        pro().skillInterval[1] = 100;
        pro().skillIntervalStat[2] = 1;  // running
        // The wait popup lets about 31 seconds pass, so a skill with 15 left would run out and
        // lose its state 1; with 50 about 19 remain.
        pro().skillInterval[2] = timeout ? 50 : 15;  // still running after the 30 s wait
        s->skills().openSkillResetPop();
        auto offer = s->popupAs<SkillResetPop>(PopField::skillResetPop);
        ASSERT_TRUE(offer);
        h.step(10);
        AdManager& ads = *h.main().adManager;
        press(h, offer->part("_mc/reward_button"));
        h.step();
        // Both branches show that the request is under way: either the wait popup is up or the
        // video is already playing.
        if (timeout) EXPECT_TRUE(ads.videoLoading()->visible()) << "the wait popup";
        else ASSERT_TRUE(ads.isPlayingRewardedAd()) << "the video plays";
        EXPECT_FALSE(offer->_mc->mouseChildren()) << "no taps while the video runs";
        ASSERT_TRUE(video.end(c.result));
        h.step();
        // State 0 means ready, 2 cooling. Anything but a finished video must leave the 2 in place.
        EXPECT_EQ(pro().skillIntervalStat[1], c.reset ? 0 : 2);
        // The skill buttons keep counting their seconds while the offer is open (also the 30 s wait).
        const int waited = timeout ? 31 : 0;
        if (c.reset) EXPECT_EQ(pro().skillInterval[1], 0);
        else EXPECT_GE(pro().skillInterval[1], 98 - waited);
        EXPECT_EQ(pro().skillIntervalStat[2], 1) << "a running skill keeps running";
        if (!timeout) EXPECT_GE(pro().skillInterval[2], 13);
        EXPECT_EQ(s->isOpen(PopField::noAdPop), c.noAd);
        EXPECT_EQ(offer->closing(), c.reset);
        if (!c.reset) {
            EXPECT_TRUE(offer->_mc->mouseChildren()) << "the offer is usable again";
        }
        // Clear the screen for the next case.
        if (auto notice = s->popup(PopField::noAdPop)) notice->buttonFlg = BasePop::BTN_FLG_CLOSE;
        // After a reset the offer closes by itself. In the other cases it stays open for another
        // try, so it has to be closed here or it would carry over into the next round.
        if (!c.reset) offer->buttonFlg = BasePop::BTN_FLG_CLOSE;
        h.step(20);
        EXPECT_FALSE(s->isOpen(PopField::skillResetPop));
        EXPECT_FALSE(s->isOpen(PopField::noAdPop));
    }
}

// The video is already running when the scene is torn down. The test still holds pointers to scene
// and offer, so neither object has been freed; the result has to be dropped because the popups
// were deleted, not because the memory is gone.
TEST_F(SceneTest, AResultForAnOfferThatIsGoneGrantsNothing) {
    auto s = watchedScene();
    pro().skillIntervalStat[1] = 2;
    pro().skillInterval[1] = 100;
    s->skills().openSkillResetPop();
    auto offer = s->popup(PopField::skillResetPop);
    VideoSim video{h};
    ASSERT_TRUE(video.waitRewardedReady());
    h.step(10);
    offer->buttonFlg = SkillResetPop::BTN_FLG_REWARD;
    h.step();
    s->_delete();  // the scene's popups go before the result arrives
    ASSERT_TRUE(video.end(VideoAdResult::finished));
    h.step(2);
    // Still cooling: a granted reset would have set this to 0.
    EXPECT_EQ(pro().skillIntervalStat[1], 2);
}

TEST_F(SceneTest, TheSkillUseConfirmationOffersItsButtonOnlyToAReadySkill) {
    auto s = watchedScene();
    struct Case {
        int mode;
        bool use;
        const char* grey;
    };
    // The grey text is given just for the two modes without a use button; nullptr skips that check
    // for a ready skill.
    for (const Case c : {Case{SkillUsePop::MODE_READY, true, nullptr}, Case{SkillUsePop::MODE_ACTIVE, false, "使用中"},
                         Case{SkillUsePop::MODE_COOL, false, "休憩中"}}) {
        SCOPED_TRACE(c.mode);
        auto pop = s->openPop<SkillUsePop>(PopField::skillUsePop, 2, c.mode);
        ASSERT_TRUE(pop);
        EXPECT_EQ(textOf(*pop, "_mc/item_name_text"), "タマゴラッシュ");
        EXPECT_EQ(pop->part("_mc/useBtn")->visible(), c.use);
        EXPECT_EQ(pop->part("_mc/pop_button_gray_tukau")->visible(), !c.use);
        if (c.grey) {
            EXPECT_EQ(textOf(*pop, "_mc/pop_button_gray_tukau_text"), c.grey);
        }
        ASSERT_TRUE(h.tapWhenReady(*pop, "_mc/closeBtn"));
        h.step(20);
        EXPECT_FALSE(s->isOpen(PopField::skillUsePop));
    }
}

TEST_F(SceneTest, TheLockedSkillNoticeNamesWhereItUnlocks) {
    auto s = watchedScene();
    for (int skill : {1, 5}) {
        auto pop = s->openPop<SkillUngetPop>(PopField::skillUngetPop, skill);
        ASSERT_TRUE(pop);
        // The message depends on the skill: number 1 unlocks at 11 in one town, number 5 at 21 in
        // another. The \r is the line break within the text field.
        EXPECT_EQ(textOf(*pop, "_mc/setumei_text"),
                  skill == 1 ? "フライドタウン\r11番地到達で解放" : "オフィスタウン\r21番地到達で解放");
        ASSERT_TRUE(h.tapWhenReady(*pop, "_mc/closeBtn"));
        h.step(20);
        EXPECT_FALSE(s->isOpen(PopField::skillUngetPop));
    }
}

TEST_F(SceneTest, TheNewSkillNamesTheSkillOfTheAreaAndTakesItsCloseOnlyAfterTheReveal) {
    auto s = watchedScene();
    // The popup gets no skill number; it works it out from the selected field and area, and field
    // 2 with area 11 leads to skill 4.
    pro().selectFieldKey = 2;
    pro().selectAreaKey = 11;
    s->skills().openNewSkillPop();
    auto pop = s->popupAs<NewSkillPop>(PopField::newSkillPop);
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->skillNo, 4);
    auto close = pop->part("_mc/closeBtn");
    // The close button is locked by switching off its mouse input, while the share button next to
    // it takes taps at once.
    EXPECT_FALSE(close->mouseEnabled());
    EXPECT_TRUE(pop->part("_mc/share_button")->mouseEnabled()) << "sharing from the start";
    // Two frames past the limit, so the check does not hang on the exact frame in which the button
    // is freed.
    h.step(NewSkillPop::CLOSE_FROM_FRAME + 2);
    EXPECT_TRUE(close->mouseEnabled());
    press(h, close);
    h.step(20);
    EXPECT_FALSE(s->isOpen(PopField::newSkillPop));
    EXPECT_FALSE(s->isOpen(PopField::kaiwaBoxPop)) << "only the first skill leads to its story";
}

TEST_F(SceneTest, TheEndingCertificateIsSeenOnItsCloseAndResumesTheStoryOnce) {
    auto s = watchedScene();
    int resumed = 0;
    // The callback counts its calls, because resuming the story twice would be as wrong as not
    // resuming it.
    s->story().openEdPop([&] { ++resumed; });
    auto pop = s->popup(PopField::edPop);
    ASSERT_TRUE(pop);
    h.step(10);
    pop->buttonFlg = EdPop::BTN_FLG_SHARE;
    h.step();
    EXPECT_TRUE(s->isOpen(PopField::share2Pop)) << "the completion is shared over the certificate";
    // Sharing is no close: the certificate stays and the story has to wait.
    EXPECT_EQ(resumed, 0);
    // Handling the close marks the ending as seen and resumes the story in the same frame.
    pop->buttonFlg = BasePop::BTN_FLG_CLOSE;
    h.step();
    EXPECT_EQ(pro().edViewFlg, 1);
    EXPECT_EQ(resumed, 1);
    // A second close, now called directly, must remove the popup without running the callback
    // again.
    pop->closePop();
    h.step(20);
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(s->isOpen(PopField::edPop));
}

TEST_F(SceneTest, TheFacilityStepOpensItsConfirmationOnceAndARefusedPurchaseShowsNoNotice) {
    auto s = watchedScene();
    pro().facilityNo = 1;
    // The number says which facility and the flag requests the popup. The scene clears the flag
    // when it opens the confirmation, otherwise it would ask again in the next frame.
    pro().facilityFlg = true;
    pro().money = 0;
    h.step();
    auto confirm = s->popupAs<TownlistKounyuKakuninPop>(PopField::townListKounyuKakuninPop);
    ASSERT_TRUE(confirm);
    EXPECT_FALSE(pro().facilityFlg);
    EXPECT_EQ(confirm->facilityNo, 1);
    h.step(10);
    // With no money the purchase is refused: the confirmation closes all the same, but no notice
    // of a new facility appears and umidasuFlg stays off.
    confirm->buttonFlg = TownlistKounyuKakuninPop::BTN_FLG_FACILITY_UMIDASU;
    h.step();
    EXPECT_TRUE(confirm->closing());
    EXPECT_FALSE(s->isOpen(PopField::townListNewSetsubiPop));
    EXPECT_FALSE(pro().umidasuFlg);

    // The town list uses the same scheme: set the number, raise the flag, and the next frame opens
    // the details and clears the flag.
    pro().townSelectFieldNo = 3;
    pro().townSelectFieldFlg = true;
    h.step();
    EXPECT_TRUE(s->isOpen(PopField::townListDetailPop));
    EXPECT_FALSE(pro().townSelectFieldFlg);
}

TEST_F(SceneTest, TheBossEntryStepWaitsOnItsFlagAndTheNoticeEndsItself) {
    auto s = watchedScene();
    h.step(5);
    EXPECT_FALSE(s->isOpen(PopField::bossDetaPop)) << "the flag starts set";
    // This flag works the other way round: true means there is nothing to do, and clearing it
    // starts the entry notice.
    pro().bossSortieEndFlg = false;
    h.step();
    ASSERT_TRUE(s->isOpen(PopField::bossDetaPop));
    // No button is pressed here; the notice has to close by itself within 80 frames, and the loop
    // ends as soon as it does.
    for (int i = 0; i < 80 && s->isOpen(PopField::bossDetaPop); ++i) h.step();
    EXPECT_FALSE(s->isOpen(PopField::bossDetaPop));
    // The end of the notice sets the flag again, so it does not reopen, and raises kaiwaFlg.
    EXPECT_TRUE(pro().bossSortieEndFlg);
    EXPECT_TRUE(pro().kaiwaFlg);
}

TEST_F(SceneTest, TheRestockVideoRefillsTheStockOnlyWhenFinished) {
    auto s = watchedScene();
    VideoSim video{h};
    for (const char* result : {VideoAdResult::failed, VideoAdResult::finished}) {
        SCOPED_TRACE(result);
        ASSERT_TRUE(video.waitRewardedReady());
        const bool finished = std::string(result) == VideoAdResult::finished;
        // Starting from an empty stock makes a wrongly granted refill visible after the failed
        // video.
        pro().niwatoriSpawnCount = 0;
        s->slowAtackCnt = 10;
        s->stockRewardViewFlg = true;
        s->rewards().openHojuPop();
        auto offer = s->popup(PopField::hojuPop);
        ASSERT_TRUE(offer);
        h.step(10);
        offer->buttonFlg = HojuPop::BTN_FLG_AD;
        h.step();
        ASSERT_TRUE(video.end(result));
        h.step(2);
        // A refill goes to the sum of both limits, the normal maximum plus the extra from the
        // item.
        EXPECT_EQ(pro().niwatoriSpawnCount, finished ? Pro::NIWATORI_SPAWN_MAX + Pro::NIWATOEI_ITEM_SPAWN_MAX : 0);
        // The view flag is cleared after either result, so a failed video does not leave it stuck.
        EXPECT_FALSE(s->stockRewardViewFlg);
        EXPECT_EQ(s->isOpen(PopField::noAdPop), !finished);
        EXPECT_EQ(offer->closing(), finished);
        if (auto notice = s->popup(PopField::noAdPop)) notice->buttonFlg = BasePop::BTN_FLG_CLOSE;
        // After a finished video the offer is already closing; after a failed one it stays open
        // and must be closed for the next round.
        if (!finished) offer->buttonFlg = BasePop::BTN_FLG_CLOSE;
        h.step(20);
    }
}

TEST_F(SceneTest, TheRainbowRouletteIsFreeInItsLessonAndAVideoAfterwards) {
    auto s = watchedScene();
    AdManager& ads = *h.main().adManager;
    VideoSim video{h};
    // A video is ready before the lesson too, so its absence there cannot be put down to an empty
    // stock.
    ASSERT_TRUE(video.waitRewardedReady());
    // The lesson runs first, while no request for this popup has been recorded; the second round
    // is the one that adds it.
    for (int lesson : {1, 0}) {
        SCOPED_TRACE(lesson);
        pro().gachaTutoStat = lesson;
        pro().gachaCount = 3;
        pro().fieldScrollFlg = true;
        s->rewards().openGachaPop();
        auto roulette = s->popup(PopField::gachaPop);
        ASSERT_TRUE(roulette);
        h.step(10);
        roulette->buttonFlg = GachaPop::BTN_FLG_RAINBOW;
        h.step();
        // The lesson gives its result without a video, so there is none to end in that round.
        if (lesson == 0) ASSERT_TRUE(video.end(VideoAdResult::finished));
        h.step(2);
        EXPECT_EQ(ads.record().has("playRewardedAd(gachaRainbowPop)"), lesson == 0);
        EXPECT_TRUE(roulette->closing());
        EXPECT_EQ(pro().gachaCount, 0);
        EXPECT_FALSE(pro().fieldScrollFlg) << "a free scroll snaps back";
        EXPECT_EQ(pro().fieldSpeed, Pro::FIELD_MAX_SCROLL_SPEED);
        // The free turn moves the lesson from 1 on to 3; in both rounds the count of 3 drops to 0.
        if (lesson == 1) {
            EXPECT_EQ(pro().gachaTutoStat, 3);
        }
        h.step(20);
        EXPECT_FALSE(s->isOpen(PopField::gachaPop));
    }
}

TEST_F(SceneTest, TheSkillPanelSwapsTheFooterAndTheCloseButtonClosesIt) {
    auto s = watchedScene();
    s->upgrade().openKyoukaSkillPop();
    ASSERT_TRUE(s->isOpen(PopField::kyoukaSkillPop));
    // Despite its name the flag is true while a panel covers the footer: the close button shows
    // and the summon button is hidden.
    EXPECT_TRUE(s->footerVisibleFlg);
    EXPECT_TRUE(s->main_button_batsu->visible());
    EXPECT_FALSE(s->summonButton->visible());
    s->upgrade().openItemPop();
    // Opening the item panel switches the skill panel off at once through stat, but popup() still
    // returns it until the next frame removes it.
    EXPECT_FALSE(s->popup(PopField::kyoukaSkillPop)->stat) << "one panel at a time";
    h.step();
    EXPECT_FALSE(s->isOpen(PopField::kyoukaSkillPop));
    // The same close button serves the item panel as well, and closing that panel brings the
    // normal footer back.
    s->buttonFlg = MainScene::BUTTON_FLG_KYOUKA_BATSU;
    h.step();
    EXPECT_FALSE(s->isOpen(PopField::kyoukaItemPop));
    EXPECT_FALSE(s->footerVisibleFlg);
    EXPECT_TRUE(s->summonButton->visible());
}

}  // namespace mofu::test
