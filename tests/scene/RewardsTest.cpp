/*
 * Checks what rewards are worth and that they are paid once. The first tests call the rule
 * functions directly with small tables; the rest run a scene, where a tap or a popup's button flag
 * is only a claim and the money or diamonds move when the scene handles it in the next step.
 * Balances are therefore read before the claim and compared as differences afterwards. For video
 * rewards a test waits with ads(), asks for the video through the popup and ends it through
 * VideoSim with a chosen result, which the following step pays or refuses.
 */
#include "scene/SceneFixture.h"
#include "support/Harness.h"

#include <cmath>

#include "Pop/PopParts.h"
#include "field/FieldMC.h"
#include "Pop/rewards/HouchiBonusPop.h"
#include "Pop/rewards/KanemochiPops.h"
#include "Pop/rewards/RewardRules.h"
#include "Pop/rewards/TakaraPops.h"
#include "Pop/rewards/ZissekiHoushuPop.h"
#include "Pop/rewards/ZissekiPop.h"
#include "ads/AdManager.h"
#include "ads/VideoAdResult.h"
#include "runtime/TextField.h"
#include "state/Tables.h"

namespace mofu::test {
namespace {

// Returns false both for a hidden object and for a path that finds nothing, so a negative check is
// best paired with a positive one, as with the blue and gray mission buttons.
bool shown(const rt::DisplayObjectContainer& pop, std::string_view path) {
    auto o = pop.findByPath(path);
    return o && o->visible();
}

std::string textOf(const rt::DisplayObjectContainer& pop, std::string_view path) {
    auto t = std::dynamic_pointer_cast<rt::TextField>(pop.findByPath(path));
    return t ? t->text() : "<none>";
}

}  // namespace

// ---- the arithmetic

TEST(RewardRules, IdleTimeTextAndDiamondExtra) {
    using namespace rewardrules;
    EXPECT_EQ(houchiTimeText(45 * 60), "45分 / 120分");
    EXPECT_EQ(houchiTimeText(2 * 3600), "120分 / 120分");
    EXPECT_EQ(houchiTimeText(9 * 3600), "120分 / 120分");
    struct Case {
        int value;
        double seconds;
        bool seen, endless;
        int town, daiya;
    };
    // The expected diamonds fit whole steps of 1440 seconds, five at most: 8 x 5 x 2 = 80 in town
    // 3 and 64 x 5 = 320 in town 6. 1380 seconds miss the first step and give 0, 1440 give 8 x 1 x
    // 2 = 16, and 20000 are held at five steps, 32 x 5 = 160. Among these cases the doubling shows
    // in town 3 outside endless only, and nothing is paid while seen is false.
    for (const Case c : {Case{8, 7200, true, false, 3, 80}, Case{64, 7200, true, false, 6, 320},
                         Case{1024, 7200, true, true, 3, 5120}, Case{8, 7200, false, false, 3, 0},
                         Case{8, 1380, true, false, 3, 0}, Case{8, 1440, true, false, 3, 16},
                         Case{32, 20000, true, false, 5, 160}}) {
        EXPECT_EQ(houchiDaiya(c.value, c.seconds, c.seen, c.endless, c.town), c.daiya)
            << "town " << c.town << " at " << c.seconds << " s";
    }
    EXPECT_EQ(popparts::minutesSeconds(120), "02:00");
    EXPECT_EQ(popparts::minutesSeconds(600), "10:00");
    EXPECT_EQ(houchiGauge(50, 0), 0) << "a zero coin value divides nothing";
    EXPECT_DOUBLE_EQ(houchiGauge(45, 1), 0.5);
}

TEST(RewardRules, GoalTotalBonusCounter) {
    using rewardrules::mokuhyouTotal;
    EXPECT_EQ(mokuhyouTotal(0, 1).text, "0/10");
    EXPECT_FALSE(mokuhyouTotal(0, 1).button);
    // The second argument runs one ahead of the bonuses already taken, each worth ten steps: 25 -
    // 10 x (2 - 1) = 15, and with 3 it is 25 - 20 = 5. The button needs at least 10 left.
    EXPECT_EQ(mokuhyouTotal(25, 2).text, "15/10");
    EXPECT_TRUE(mokuhyouTotal(25, 2).button);
    EXPECT_EQ(mokuhyouTotal(25, 3).text, "5/10");
    EXPECT_FALSE(mokuhyouTotal(25, 3).button);
    // By the same sum nothing would be left here. After the twentieth bonus the text stays at a
    // full 10/10 instead, and the button is gone.
    EXPECT_EQ(mokuhyouTotal(200, 21).text, "10/10");
    EXPECT_FALSE(mokuhyouTotal(200, 21).button);
}

TEST(RewardRules, ChainRecordRanges) {
    // First and last row of each chain, both inclusive; a chain starts one row after the one
    // before it ends, so chain 2 runs from 27 to 61. Entry 0 is a filler that lets the chain
    // number be the index, and the loop skips it. The table needs an entry for each chain up to
    // MOKUHYOU_MAX.
    const std::pair<int, int> ranges[] = {{0, 0}, {6, 26}, {27, 61}, {62, 101}, {102, 121}, {122, 151},
                                          {152, 161}, {162, 191}, {192, 221}, {222, 251}};
    for (int c = 1; c <= Pro::MOKUHYOU_MAX; ++c) {
        EXPECT_EQ(Pro::mokuhyouFirstRow(c), ranges[c].first) << "chain " << c;
        EXPECT_EQ(Pro::mokuhyouCountList[static_cast<size_t>(c)], ranges[c].second) << "chain " << c;
    }
}

TEST(RewardRules, FeverTiersFloorAndInterval) {
    using namespace rewardrules;
    struct Case {
        int k;
        bool hatchable;
        int frame;
        double share;
    };
    // The cases stand on the tier edges: 2 and 3, 4 and 5, 6 and 7, 9 and 10. From 7 to 9
    // hatchable makes a difference, with a share of 1.2 against 1.0; at 10 both get 1.2.
    for (const Case c : {Case{0, true, 1, 0.2}, Case{2, true, 1, 0.2}, Case{3, true, 2, 0.4}, Case{4, true, 2, 0.4},
                         Case{5, true, 3, 0.8}, Case{6, true, 3, 0.8}, Case{7, true, 4, 1.2}, Case{9, true, 4, 1.2},
                         Case{7, false, 4, 1.0}, Case{9, false, 4, 1.0}, Case{10, true, 5, 1.2}, Case{10, false, 5, 1.2}}) {
        EXPECT_EQ(feverBubbleFrame(c.k), c.frame) << c.k;
        EXPECT_DOUBLE_EQ(feverShare(c.k, c.hatchable), c.share) << c.k << (c.hatchable ? " hatchable" : "");
    }
    EXPECT_DOUBLE_EQ(feverPayout(10, 10, true, 1, 12, 1000), 1050) << "town 1 below area 40: at least kind 5's price";
    // The same arguments give 300 once the area reaches 40 or the town is 2, which shows that the
    // 1050 above comes from the floor and that area 40 itself is already outside it.
    EXPECT_DOUBLE_EQ(feverPayout(10, 10, true, 1, 40, 1000), 300);
    EXPECT_DOUBLE_EQ(feverPayout(10, 10, true, 2, 12, 1000), 300);
    EXPECT_EQ(feverInterval(false, 3), 480);
    EXPECT_EQ(feverInterval(false, 5), 600);
    EXPECT_EQ(feverInterval(true, 3), 600);
    // The hint covers prices above the money in hand, up to a limit that includes 200, which 100 +
    // 2 x 50 reaches exactly. One more is out of reach, and a price of 100 needs no hint.
    EXPECT_TRUE(feverUnlockHint(100, 50, 200));
    EXPECT_FALSE(feverUnlockHint(100, 50, 201));
    EXPECT_FALSE(feverUnlockHint(100, 50, 100)) << "already affordable";
}

// ---- in the scene

struct RewardsTest : SceneTest {
    // The simulation holds a rewarded video; each ends through its buttons with the result a test gives.
    VideoSim video{h};
    // Waits until a rewarded video is ready, so it has to run before a test asks for one. It uses
    // EXPECT because the fatal ASSERT macros cannot be used in a function that returns a value.
    AdManager& ads() {
        EXPECT_TRUE(video.waitRewardedReady());
        return *h.main().adManager;
    }
    // Looked up anew at each use: queued notices follow each other in the same slot, so a pointer
    // kept from before a close would still be the old notice.
    std::shared_ptr<ZissekiHoushuPop> notice(MainScene& s) { return s.popupAs<ZissekiHoushuPop>(PopField::zissekeHoushuPop); }
    // Town 3 area 30 past the fever's first help: the walker comes, is tapped, and its invite's start
    // button starts the fever. Null, with a failure, when a step does not come.
    std::shared_ptr<SceneSpy<MainScene>> enterFever() {
        auto s = enter([](Pro& p) {
            pastTutorial(p);
            p.selectFieldKey = 3;
            p.selectAreaKey = 30;
            p.gachaTutoStat = 3;
            p.tutoRichFlg = 1;
        });
        // One second and a frame bring the walker, as in the walker's own test, and another second
        // brings it into view where a tap can hit it.
        h.step(2 * h.main().fps + 1);
        if (!s || !s->kanemochi || !h.tap(*s->kanemochi)) return nullptr;
        h.step();
        auto invite = s->popup(PopField::kanemochiPop);
        if (!invite || !h.tapWhenReady(*invite, "_mc/startBtn")) return nullptr;
        h.step();
        EXPECT_TRUE(pro().kanemochiFlg);
        return s;
    }
    // Closes the open reward notice and lets it go.
    void closeNotice(MainScene& s) {
        // With no notice open this only steps. The 20 frames cover the closing and, if another
        // notice is waiting, its opening as well.
        if (auto n = notice(s)) n->buttonFlg = BasePop::BTN_FLG_CLOSE;
        h.step(20);
    }
};

TEST_F(RewardsTest, MissionsPayOnceThroughTheNoticeAndTheTotalBonusAddsExactly100) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectFieldKey = 3;
        p.selectAreaKey = 30;
    });
    pro().todayLoginCount = 1;
    s->rewards().openZissekiPop();
    h.step(10);
    auto pop = s->popupAs<ZissekiPop>(PopField::zissekiPop);
    ASSERT_TRUE(pop);
    auto login = pop->dailyRow(3);
    EXPECT_TRUE(shown(*login, "zisseki_button_blue"));
    EXPECT_EQ(textOf(*login, "progress_text"), "1/1");
    EXPECT_TRUE(shown(*pop, "_mc/tuchi_daily"));
    EXPECT_FALSE(shown(*pop->dailyRow(2), "zisseki_button_blue")) << "not earned: the gray button";
    EXPECT_TRUE(shown(*pop->dailyRow(2), "zisseki_button_gray"));
    EXPECT_FALSE(shown(*pop->goalRow(4), "zisseki_button_gray")) << "an unfinished goal step shows no button";
    EXPECT_EQ(textOf(*pop, "_mc/zisseki_mokuhyo_pop/zisseki_mokuhyou_total_text"), "0/10");
    EXPECT_FALSE(shown(*pop, "_mc/zisseki_mokuhyo_pop/zisseki_button_uketoru"));

    const double money = pro().money;
    // A double tap, both in one frame, then a third a frame later: the mission pays once.
    auto receive = Harness::find(*login, "zisseki_button_blue");
    ASSERT_TRUE(receive);
    // Taken while the button is still shown; the later taps go to this same point even after the
    // payment has hidden it.
    const rt::Point at = receive->getBounds(nullptr).center();
    ASSERT_TRUE(h.tap(*receive));
    h.tapAt(at);
    h.step();
    h.tapAt(at);
    h.step();
    EXPECT_EQ(pro().todayDailyNos[3], 1);
    EXPECT_EQ(pro().dailyCurrent("complete"), 1);
    auto n = notice(*s);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->notice().kind, RewardNotice::Coin);
    EXPECT_FALSE(n->notice().cross) << "mission coins carry no ×";
    EXPECT_DOUBLE_EQ(pro().money - money, n->notice().amount);
    h.step();
    EXPECT_TRUE(shown(*login, "zisseki_complete_frame"));
    EXPECT_FALSE(shown(*login, "zisseki_button_blue"));
    // This call does not go through the button, so the refusal must come from the payment route
    // itself.
    EXPECT_FALSE(s->rewards().receiveMission(3, 0)) << "a received daily is refused";
    closeNotice(*s);

    // 25 goal steps received and one bonus taken: 15/10 with the button; the bonus adds 100 diamonds.
    pro().mokuhyouTotalCount = 25;
    pro().mokuhyouUketoriCount = 2;
    h.step();
    EXPECT_EQ(textOf(*pop, "_mc/zisseki_mokuhyo_pop/zisseki_mokuhyou_total_text"), "15/10");
    EXPECT_TRUE(shown(*pop, "_mc/zisseki_mokuhyo_pop/zisseki_button_uketoru"));
    const int diamonds = pro().rankUpItem;
    pop->onUketoruBtn();
    h.step();  // the scene's route pays what the popup claimed
    EXPECT_EQ(pro().rankUpItem - diamonds, 100);
    EXPECT_EQ(pro().mokuhyouUketoriCount, 3);
    h.step();
    EXPECT_EQ(textOf(*pop, "_mc/zisseki_mokuhyo_pop/zisseki_mokuhyou_total_text"), "5/10");
    EXPECT_FALSE(s->rewards().receiveMokuhyouTotalBonus()) << "none is due";
    EXPECT_EQ(pro().rankUpItem - diamonds, 100);
}

TEST_F(RewardsTest, RewardNoticesAskedForTogetherAreShownOneAfterTheOther) {
    auto s = enter(pastTutorial);
    s->rewards().openZissekiHoushuPop({RewardNotice::Coin, 10, true});
    s->rewards().openZissekiHoushuPop({RewardNotice::Diamond, 30, false});
    // The first notice is shown at once and not counted, so two requests leave one waiting.
    EXPECT_EQ(s->rewards().waitingRewardNotices(), 1);
    h.step(3);
    ASSERT_TRUE(notice(*s));
    EXPECT_EQ(notice(*s)->notice().kind, RewardNotice::Coin);
    EXPECT_NE(textOf(*notice(*s), "_mc/num_text").find("×"), std::string::npos);
    closeNotice(*s);
    ASSERT_TRUE(notice(*s));
    EXPECT_EQ(notice(*s)->notice().kind, RewardNotice::Diamond);
    EXPECT_EQ(textOf(*notice(*s), "_mc/num_text"), "30");
    EXPECT_EQ(textOf(*notice(*s), "_mc/item_name_text"), "ダイヤをもらいました");
    closeNotice(*s);
    EXPECT_FALSE(notice(*s));
}

TEST_F(RewardsTest, ChestsAppearOnTheirAreaOpenFreeOnceThenByVideo) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectFieldKey = 2;
        p.selectAreaKey = 19;
    });
    const int fps = h.main().fps;
    h.step(fps + 1);
    EXPECT_FALSE(s->takara) << "no chest before area 20";
    pro().selectAreaKey = 20;
    h.step(fps + 1);
    EXPECT_TRUE(pro().bossShutugenFlg) << "area 20 announces its boss";
    ASSERT_TRUE(s->takara) << "the chest follows the announcement";
    EXPECT_FALSE(s->subTakara) << "the diamond chest waits for town 2 area 10";

    // A boss area: the red alert stands above the chest and must let the finger through.
    h.step(fps);  // its entrance
    ASSERT_TRUE(shown(*s, "pop_effect_1"));
    ASSERT_TRUE(h.tap("main_button_takara"));
    h.step();
    auto confirm = s->popupAs<TakaraKakuninPop>(PopField::takaraKakuninPop);
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(shown(*confirm, "_mc/free_button"));
    EXPECT_FALSE(shown(*confirm, "_mc/reward_button"));
    auto kakunin = std::dynamic_pointer_cast<rt::TextField>(confirm->findByPath("_mc/kakunin_text"));
    EXPECT_NE(kakunin->text().find("初回限定"), std::string::npos);
    EXPECT_NE(kakunin->text().find("お金"), std::string::npos);
    const double contents = confirm->takaraMoney;
    const double money = pro().money;
    ASSERT_TRUE(h.tapWhenReady(*confirm, "_mc/free_button"));
    h.step();
    EXPECT_DOUBLE_EQ(pro().money - money, contents);
    h.step();
    ASSERT_TRUE(h.storedValue("money"));
    EXPECT_DOUBLE_EQ(std::stod(*h.storedValue("money")), pro().money) << "saved with the frame after the grant";
    EXPECT_EQ(pro().takaraFirstFreeFlg, 1);
    EXPECT_EQ(pro().mokuhyouCurrent("coin_reward"), 1);
    ASSERT_TRUE(notice(*s));
    EXPECT_TRUE(notice(*s)->notice().cross);
    h.step(30);
    EXPECT_EQ(textOf(*s->takara, "main_button_takara/takara_open/main_button_gacha_fukidashi/time_text"),
              popparts::minutesSeconds(pro().takaraInterval));
    // The countdown has been running during the frames above, so it may already have lost a
    // second. The text is compared with the live value for the same reason.
    EXPECT_GE(pro().takaraInterval, Pro::TAKARA_INTERVAL_MAX - 1);
    s->takara->onTakaraButton();
    EXPECT_EQ(s->takara->buttonFlg, 0) << "a counting chest takes no tap";
    closeNotice(*s);

    // The diamond chest: 2^town x 30, its first opening free, later by video with four outcomes.
    pro().selectAreaKey = 10;
    h.step(fps + 1);
    ASSERT_TRUE(s->subTakara);
    pro().subTakaraFirstFreeFlg = 1;
    s->subTakara->onTakaraButton();
    h.step();
    auto sub = s->popupAs<TakaraKakuninPop>(PopField::subTakaraKakuninPop);
    ASSERT_TRUE(sub);
    EXPECT_DOUBLE_EQ(sub->takaraMoney, 4 * 30);
    EXPECT_FALSE(shown(*sub, "_mc/free_button"));
    EXPECT_TRUE(shown(*sub, "_mc/reward_button"));
    EXPECT_NE(std::dynamic_pointer_cast<rt::TextField>(sub->findByPath("_mc/kakunin_text"))->text().find("広告動画をみて"),
              std::string::npos);
    const int diamonds = pro().rankUpItem;
    ads();
    // None of these three results pays, and the confirmation stays open so the same popup can ask
    // again. Failed and timeout bring up the no-ad popup, canceled does not. It is closed within
    // the round, or it would still be open in the next one.
    for (const char* result : {VideoAdResult::canceled, VideoAdResult::failed, VideoAdResult::timeout}) {
        sub->buttonFlg = TakaraKakuninPop::BTN_FLG_REWARD;
        h.step();
        ASSERT_TRUE(video.end(result));
        h.step();
        EXPECT_EQ(pro().rankUpItem, diamonds) << result;
        EXPECT_EQ(s->isOpen(PopField::noAdPop), std::string(result) != VideoAdResult::canceled) << result;
        if (auto no = s->popup(PopField::noAdPop)) {
            no->buttonFlg = BasePop::BTN_FLG_CLOSE;
            h.step(20);
        }
        EXPECT_FALSE(sub->closing());
    }
    sub->buttonFlg = TakaraKakuninPop::BTN_FLG_REWARD;
    h.step();
    ASSERT_TRUE(video.end(VideoAdResult::finished));
    h.step();
    EXPECT_EQ(pro().rankUpItem - diamonds, 120);
    EXPECT_TRUE(sub->closing());
    // Read right after the step that pays, before a second can pass, so the full interval is
    // expected exactly.
    EXPECT_EQ(pro().subTakaraInterval, Pro::SUB_TAKARA_INTERVAL_MAX);
    h.step(30);
    EXPECT_EQ(textOf(*s->subTakara, "main_button_takara/takara_open/main_button_gacha_fukidashi/time_text"),
              popparts::minutesSeconds(pro().subTakaraInterval));
}

TEST_F(RewardsTest, TheIdleBonusVideoPaysTwiceTheMoneyAndNoDiamonds) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectFieldKey = 3;
        p.subTakaraFirstFlg = 1;
    });
    ads();
    // Puts the stored time 45 minutes back, in milliseconds: 45 x 60 x 1000 = 2700000. It must be
    // written before the popup opens, as that is when the idle time is worked out.
    pro().store().write("chudanTimeMoney", pro().now() - 45 * 60 * 1000.0);
    pro().houchiMoney = 1000;
    s->rewards().openHouchiBonusPop();
    auto bonus = s->popupAs<HouchiBonusPop>(PopField::houchiBonusPop);
    ASSERT_TRUE(bonus);
    EXPECT_EQ(textOf(*bonus, "_mc/houchi_time_text"), "45分 / 120分");
    // 45 minutes hold one whole step of 24, so the 8 of town 3 is taken once and doubled: 16.
    EXPECT_EQ(bonus->houchiDaiya, 8 * 1 * 2);
    const double money = pro().money;
    const int diamonds = pro().rankUpItem;
    h.step(10);
    ASSERT_TRUE(h.tapWhenReady(*bonus, "_mc/watchAdBtn"));
    h.step();
    ASSERT_TRUE(video.end(VideoAdResult::finished));
    h.step();
    EXPECT_DOUBLE_EQ(pro().money - money, 2000);
    EXPECT_EQ(pro().rankUpItem, diamonds);
    auto bai = s->popupAs<HouchiBaiPop>(PopField::houchiBaiPop);
    ASSERT_TRUE(bai);
    EXPECT_DOUBLE_EQ(bai->amount, 2000);
}

TEST_F(RewardsTest, TheFeverRunsFromTheWalkerToTheResultAndItsVideoTriples) {
    auto s = enter([](Pro& p) {
        pastTutorial(p);
        p.selectFieldKey = 3;
        p.selectAreaKey = 30;
        p.gachaTutoStat = 3;
        p.tutoRichFlg = 1;
    });
    h.step(h.main().fps + 1);
    ASSERT_TRUE(s->kanemochi) << "the walker comes once the interval has run out";
    h.step(h.main().fps);  // into view
    ASSERT_TRUE(h.tap(*s->kanemochi));
    h.step();
    auto invite = s->popup(PopField::kanemochiPop);
    ASSERT_TRUE(invite);
    ASSERT_TRUE(h.tapWhenReady(*invite, "_mc/startBtn"));
    h.step();
    EXPECT_TRUE(pro().kanemochiFlg);
    EXPECT_FALSE(s->kanemochi);
    EXPECT_EQ(pro().kanemochiInterval, 480) << "town 3 of the first run";
    EXPECT_EQ(pro().dailyCurrent("use_skill_hiyoko"), 1);
    // The curtain, the start banner, fifteen seconds and the finish banner lead to the result.
    for (int i = 0; i < 60 * h.main().fps && !s->isOpen(PopField::kanemochiKekkaPop); ++i) {
        // Written before each step while the start flag is set, so the fight's own knock-outs
        // cannot change the result. Seven is the lowest count of the fourth tier.
        if (pro().kanemochiStartFlg) pro().kanemochiKnockOutCount = 7;
        h.step();
    }
    auto result = s->popupAs<KanemochiKekkaPop>(PopField::kanemochiKekkaPop);
    ASSERT_TRUE(result);
    EXPECT_FALSE(pro().kanemochiFlg);
    EXPECT_EQ(result->knockOuts, 7);
    const double paid = result->payout;
    EXPECT_GT(paid, 0);
    EXPECT_DOUBLE_EQ(pro().takaraMoney, paid);
    const double money = pro().money;
    ads();
    ASSERT_TRUE(s->battleField());
    // A value other than 0, so that the reset is visible. It comes with the request for the video,
    // before its result is known.
    s->battleField()->areaRenzokuCount = 3;
    ASSERT_TRUE(h.tapWhenReady(*result, "_mc/main_houchi_button_rainbow", 240));
    h.step();
    EXPECT_EQ(s->battleField()->areaRenzokuCount, 0) << "asking for the video forgets the fever's waves";
    ASSERT_TRUE(video.end(VideoAdResult::finished));
    h.step();
    // The notice names three shares but the money rises by two here. With a payout of 100, the
    // balance goes up by 200 and the notice shows 300.
    EXPECT_DOUBLE_EQ(pro().money - money, 2 * paid);
    // On disk by the end of the frame: a kill now keeps the reward.
    const auto stored = h.storedValue("money");
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(std::stod(*stored), money + 2 * paid);
    ASSERT_TRUE(notice(*s));
    EXPECT_DOUBLE_EQ(notice(*s)->notice().amount, 3 * paid);
    EXPECT_EQ(pro().kanemochiKnockOutCount, 0);
}

}  // namespace mofu::test

namespace mofu::test {

// Summon taps during the fever, four a second through the hit test as a player taps, knock rich men out.
TEST_F(RewardsTest, SummonTapsInAFeverKnockOutRichMen) {
    auto s = enterFever();
    ASSERT_TRUE(s);
    const int fps = h.main().fps;
    for (int i = 0; i < 60 * fps && !s->isOpen(PopField::kanemochiKekkaPop); ++i) {
        // Four taps a second once the start banner has gone (the curtain before it takes every tap).
        if (pro().kanemochiStartFlg && i % (fps / 4) == 0) {
            // Asked before each tap so that a covered button fails here with its frame number,
            // rather than as missing knock-outs at the end.
            ASSERT_TRUE(h.reaches("MainScene/main_footer/summonButton")) << "frame " << i;
            h.tap("MainScene/main_footer/summonButton");
        }
        h.step();
    }
    auto result = s->popupAs<KanemochiKekkaPop>(PopField::kanemochiKekkaPop);
    ASSERT_TRUE(result);
    EXPECT_GT(result->knockOuts, 0);
    // The fever's waves are not an arrival: its result's close forgets them.
    auto field = s->battleField();
    ASSERT_TRUE(field);
    // Makes sure there is something to forget; otherwise the 0 after the close would prove
    // nothing.
    EXPECT_GT(field->areaRenzokuCount, 0);
    ASSERT_TRUE(h.tapWhenReady(*result, "_mc/closeBtn", 240));
    h.step();
    EXPECT_EQ(field->areaRenzokuCount, 0);
}

// The fever's finger points at the summon button while the fever runs, and goes with the fever even when
// no tap took it away.
TEST_F(RewardsTest, TheFeverFingerPointsAtSummonAndEndsWithTheFever) {
    auto s = enterFever();
    ASSERT_TRUE(s);
    const int fps = h.main().fps;
    bool pointed = false;
    for (int i = 0; i < 60 * fps && !s->isOpen(PopField::kanemochiKekkaPop); ++i) {
        if (shown(*s, "main_footer/tut_yubi_mother") && !pointed) {
            pointed = true;
            const auto finger = h.find("MainScene/main_footer/tut_yubi_mother")->getBounds(nullptr);
            const auto button = h.find("MainScene/main_footer/summonButton")->getBounds(nullptr);
            EXPECT_TRUE(finger.intersects(button)) << "the finger points at the summon button";
        }
        h.step();
    }
    ASSERT_TRUE(s->isOpen(PopField::kanemochiKekkaPop));
    // shown() is also false for a path that finds nothing, so the hidden finger below means
    // something only because it was seen before.
    EXPECT_TRUE(pointed);
    EXPECT_FALSE(shown(*s, "main_footer/tut_yubi_mother"));
}

TEST_F(RewardsTest, TheTickRefillsTheRouletteTurnsAndTheStock) {
    auto s = enter(pastTutorial);
    pro().gachaCount = 0;
    pro().gachaInterval = 1;
    pro().gachaType = 2;
    pro().niwatoriSpawnCount = 1;
    pro().stockKaihukuInterval = 1;
    // Both intervals start at 1, so the first second brings them to 0 and triggers the refills.
    // The rest of the time checks that they stay at 0 and do not go below.
    h.step(2 * h.main().fps + 1);
    EXPECT_EQ(pro().gachaInterval, 0);
    EXPECT_EQ(pro().gachaCount, 3);
    EXPECT_EQ(pro().gachaType, 0);
    EXPECT_EQ(pro().stockKaihukuInterval, 0);
    EXPECT_EQ(pro().niwatoriSpawnCount, Pro::NIWATORI_SPAWN_MAX);
}

}  // namespace mofu::test

namespace mofu::test {

// A reboot in the fever's curtain or start banner (or while its first help page is open) leaves the
// fever flags in the game state without the countdown: the rebuilt scene takes the fever up again, so it
// runs its seconds, ends in its result and gives the scene back.
TEST_F(RewardsTest, AFeverFoundInTheStateByARebuiltSceneRunsToItsEnd) {
    // With 0 the first help is still to come, and the loop below only steps and taps nothing, so
    // the fever has to reach its result without any input.
    for (int helpSeen : {1, 0}) {
        SCOPED_TRACE(helpSeen ? "in the curtain" : "with the first help open");
        auto s = enter([helpSeen](Pro& p) {
            pastTutorial(p);
            p.selectFieldKey = 3;
            p.selectAreaKey = 30;
            p.gachaTutoStat = 3;
            p.tutoRichFlg = helpSeen;
            p.kanemochiFlg = true;
            p.kanemochiOpenFlg = true;
            p.kanemochiStartFlg = false;
        });
        const int fps = h.main().fps;
        bool ended = false;
        for (int i = 0; i < 60 * fps && !ended; ++i) {
            h.step();
            ended = s->isOpen(PopField::kanemochiKekkaPop);
        }
        EXPECT_TRUE(ended) << "the fever's result comes";
        EXPECT_FALSE(pro().kanemochiFlg);
        h.restart();
    }
}

}  // namespace mofu::test
