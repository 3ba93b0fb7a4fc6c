/*
 * Drives the chicken upgrade panel and the popups it leads to, from level-ups, rank-ups and
 * hatching to the reveal, sharing and the new-egg notice, by simulated touches on a live scene.
 * The fixture writes ownership straight into the shared Pro state before a panel is opened, and
 * the tests then read the results back from Pro, the rows and the scene's popup slots. A tap moves
 * the clock by less than a frame, so whole frames are stepped before the popup it opens is looked
 * up. One test replaces the scene with a recording host to see what the panel asks for.
 */
#include "scene/SceneFixture.h"

#include "Pop/navigation/SharePop.h"
#include "Pop/rewards/NoAdPop.h"
#include "Pop/upgrade/UpgradePops.h"
#include "Pop/PopHost.h"
#include "Pop/upgrade/NiwatoriKyoukaListMC.h"
#include "ads/AdManager.h"
#include "common/Tutility.h"
#include "kilnkit/utility/Device.h"
#include "runtime/BitmapData.h"
#include "runtime/HitTest.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "services/MyShare.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MainShori.h"
#include "state/Tables.h"

namespace mofu::test {
namespace {

using Row = NiwatoriKyoukaListMC;

// Bounds against a null target are in stage coordinates, the space the pointer calls take, so the
// point is right however deep the object is nested. It is a snapshot: take it again once the
// object has moved.
rt::Point centreOf(const std::shared_ptr<rt::DisplayObject>& o) { return o->getBounds(nullptr).center(); }

// Starts each test with one owned chicken and no eggs; tests then change Pro as they need. A popup
// that is closed and reopened is a new object, so pointers must be fetched again after that.
struct UpgradeTest : SceneTest {
    std::shared_ptr<MainScene> s;

    // The watched scene with `owned` chickens owned (level 1, rank 1) and `eggs` more won as eggs.
    void SetUp() override {
        s = watchedScene();
        // Written after the scene is made, so these values stand over whatever its start put into
        // Pro.
        ownChickens(1, 0);
    }
    // Kinds are numbered from 1 and filled in order: owned, then eggs, then nothing. With 2 owned
    // and 1 egg, kinds 1 and 2 get status 2 with level and rank 1, kind 3 gets status 1 with level
    // and rank 0, and the rest are zeroed. The whole range is written, so a second call in a test
    // also undoes levels bought earlier.
    void ownChickens(int owned, int eggs) {
        for (int i = 1; i <= Pro::NIWATORI_GET_MAX; ++i) {
            const bool own = i <= owned, egg = !own && i <= owned + eggs;
            pro().getNiwatoriStats[i] = own ? 2 : egg ? 1 : 0;
            pro().getNiwatoriLevels[i] = own ? 1 : 0;
            pro().getNiwatoriRanks[i] = own ? 1 : 0;
        }
    }
    // Waits after opening so that the buttons already react when the caller gets the panel. After
    // a close, call this again instead of keeping the old pointer.
    std::shared_ptr<KyoukaNiwatoriPop> openPanel() {
        s->upgrade().openKyoukaNiwatoriPop();
        h.step(4);  // past the button manager's guard after registration
        return s->popupAs<KyoukaNiwatoriPop>(PopField::kyoukaNiwatoriPop);
    }
    rt::Runtime& rt() { return h.runtime(); }
    // The tick after the press is far shorter than a frame, which keeps frame counts exact: 1 ms
    // plus 7 frames of 41.67 ms gives the 292 ms quoted in the hold test.
    void pressAt(rt::Point p) {
        rt().pointerMove(p);
        rt().pointerDown(p);
        h.advance(1);
    }
    // Sends no move of its own, so a test that lifts away from the press point calls pointerMove
    // first.
    void releaseAt(rt::Point p) {
        rt().pointerUp(p);
        h.advance(1);
    }
    // The centre is computed once, before the press, so press and release hit the same point even
    // if the button changes in between.
    void tapOn(const std::shared_ptr<rt::DisplayObject>& o) {
        const auto p = centreOf(o);
        pressAt(p);
        releaseAt(p);
    }
    double price(int no) { return pro().dataTables->getNiwatoriDataPrice(no); }
};

TEST_F(UpgradeTest, TheHeaderShowsTheTotalInDigitsDotAndUnit) {
    auto panel = openPanel();
    // The slots are three whole digits padded on the left with empty names, the dot, two decimals,
    // the unit and a last slot that is empty in both cases. 123456 is 123.456 thousands and shows
    // as 123.45: the decimals are cut off, as rounding would give 123.46.
    struct Case {
        double total;
        std::array<const char*, 8> slots;
    } cases[] = {
        {5, {"", "", "white_number_5", "white_dot", "white_number_0", "white_number_0", "red_text_0", ""}},
        {123456, {"white_number_1", "white_number_2", "white_number_3", "white_dot", "white_number_4", "white_number_5",
                  "red_text_1", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        // The header is redrawn from this field during a frame, so one step is needed before the
        // slots are read.
        panel->average = c.total;
        h.step();
        for (int i = 0; i < 8; ++i) EXPECT_EQ(panel->slotPicture(i), c.slots[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(UpgradeTest, RowsStandNewestOnTopAndTheFoldStateIsRemembered) {
    ownChickens(2, 1);
    // Starts unfolded; the tap on the fold button below must turn this to 0.
    pro().kyoukaFullFlg = 1;
    auto panel = openPanel();
    ASSERT_EQ(panel->rowCount(), 3);
    // Kind 3, the egg, is the newest and takes the top. Rows are 135 px apart, so kind 1 stands at
    // 50 + 270 = 320.
    EXPECT_EQ(panel->row(3)->y(), 50);
    EXPECT_EQ(panel->row(1)->y(), 50 + 2 * 135);
    EXPECT_EQ(panel->row(3)->state(), Row::State::Egg);
    // Both resting positions are offset by the display's bottom inset. Folding lowers the panel by
    // 1742 - 1370 = 372 px.
    const double inset = Device::display().adjustBottom();
    EXPECT_EQ(panel->y(), 1370 + inset);
    auto fold = h.find("pop_button_down");
    EXPECT_TRUE(fold->visible());
    tapOn(fold);
    EXPECT_EQ(pro().kyoukaFullFlg, 0);
    EXPECT_EQ(panel->y(), 1742 + inset);
    EXPECT_TRUE(h.find("pop_button_up")->visible());
    // The next panel gets no tap on its fold button, so it can only be folded because the flag in
    // Pro outlived the first one.
    s->closeKyoukaNiwatoriPop();
    h.step(2);
    panel = openPanel();
    EXPECT_EQ(panel->y(), 1742 + inset) << "the next panel opens folded";
}

// Repeats fire on the first frame at or past their due time. The first is due at 300 ms and comes
// with frame 8 at 334 ms; the next counts 100 ms from there and comes with frame 11 at 459 ms. The
// release then adds one level of its own, from 3 to 4.
TEST_F(UpgradeTest, HoldingRepeatsAfter300MsThenEvery100MsAndTheReleaseBuysOneMore) {
    // Keeps money from limiting the purchases, so the levels reflect the timing alone.
    pro().money = 1e30;
    auto panel = openPanel();
    auto row = panel->row(1);
    const auto p = centreOf(row->mofuKyouka_button);
    pressAt(p);
    h.step(7);  // 292 ms after the press
    EXPECT_EQ(pro().getNiwatoriLevels[1], 1);
    h.step();  // 334 ms
    EXPECT_EQ(pro().getNiwatoriLevels[1], 2);
    h.step(2);  // 417 ms: the next is due after 434 ms
    EXPECT_EQ(pro().getNiwatoriLevels[1], 2);
    h.step();  // 459 ms
    EXPECT_EQ(pro().getNiwatoriLevels[1], 3);
    releaseAt(p);
    EXPECT_EQ(pro().getNiwatoriLevels[1], 4);
    EXPECT_FALSE(row->isLongTapCheck);
}

// A finger pressed just inside the button's edge that slides a few px off it (far less than the 50 px
// that end the hold) and lifts there: the repeat stops with the finger, however long the game runs on.
TEST_F(UpgradeTest, ReleasingJustOutsideTheButtonStopsTheRepeat) {
    pro().money = 1e30;
    auto panel = openPanel();
    auto row = panel->row(1);
    const auto bounds = row->mofuKyouka_button->getBounds(nullptr);
    // 4 px inside the right edge, with the lift point 4 px beyond it, makes a slide of 8 px.
    const rt::Point inside{bounds.x + bounds.width - 4, bounds.center().y};
    pressAt(inside);
    // Eleven frames reach 459 ms, enough for two repeats, so the hold is known to be running
    // before the finger leaves.
    h.step(11);  // into the repeat
    ASSERT_GE(pro().getNiwatoriLevels[1], 3);
    const rt::Point outside{bounds.x + bounds.width + 4, inside.y};
    // The hit target can be a child of the button, so its ancestors are checked up to the root. If
    // the button were among them, this would be an ordinary release and the test would prove
    // nothing.
    for (auto o = rt().pointer().targetAt(outside); o; o = o->parent())
        ASSERT_NE(o, row->mofuKyouka_button) << "the lift point is still on the button";
    rt().pointerMove(outside);
    releaseAt(outside);
    // Read after the lift, so a level bought by the lift itself does not matter. The 24 frames
    // that follow are one second, room for about eight more repeats if the hold were still alive.
    const int lifted = pro().getNiwatoriLevels[1];
    h.step(24);
    EXPECT_EQ(pro().getNiwatoriLevels[1], lifted);
    EXPECT_FALSE(row->isLongTapCheck);
}

TEST_F(UpgradeTest, MovingMoreThan50PxEndsTheRepeat) {
    pro().money = 1e30;
    // Both sides of the limit: exactly 50 px still counts as a hold, 51 px does not.
    for (int moved : {50, 51}) {
        SCOPED_TRACE(moved);
        // The first round leaves bought levels behind, so the chicken goes back to level 1 before
        // the next panel is built.
        ownChickens(1, 0);
        auto panel = openPanel();
        const auto p = centreOf(panel->row(1)->mofuKyouka_button);
        pressAt(p);
        rt().pointerMove({p.x - moved, p.y});
        // Eight frames are enough for the first repeat and too few for a second, so a live hold
        // shows level 2 and an ended one level 1. The level is checked before the release because
        // a release can buy one too.
        h.step(8);
        EXPECT_EQ(pro().getNiwatoriLevels[1], moved == 50 ? 2 : 1);
        releaseAt({p.x - moved, p.y});
        s->closeKyoukaNiwatoriPop();
        h.step(2);
    }
}

TEST_F(UpgradeTest, ALevelUpThatBuysNothingShowsNoEffect) {
    pro().money = 0;
    auto panel = openPanel();
    auto row = panel->row(1);
    const double before = panel->average;
    // Drops the sounds made while the panel opened, so the counts below cover the two purchase
    // attempts only.
    h.sound().clearRecord();
    // Called directly, without a touch, to test the purchase step by itself. With no money the
    // level, the effect, the sound and the header total must all stay as they were.
    row->niwatoriLvup();
    EXPECT_EQ(pro().getNiwatoriLevels[1], 1);
    EXPECT_FALSE(row->mofuKyouka_lvup->visible());
    const auto played = h.sound().playedNames();
    EXPECT_EQ(std::count(played.begin(), played.end(), "SE_button_lvup"), 0);
    EXPECT_EQ(panel->average, before);
    pro().money = 1e9;
    // The same call with enough money shows that the checks above can fail. The sound record was
    // not cleared in between, so a count of 1 also confirms that the refused attempt stayed
    // silent.
    row->niwatoriLvup();
    EXPECT_EQ(pro().getNiwatoriLevels[1], 2);
    EXPECT_TRUE(row->mofuKyouka_lvup->visible());
    EXPECT_GT(panel->average, before);
    const auto after = h.sound().playedNames();
    EXPECT_EQ(std::count(after.begin(), after.end(), "SE_button_lvup"), 1);
}

TEST_F(UpgradeTest, TheLessonStagesLimitLevelUps) {
    pro().money = 1e30;
    // Stage 3 is the level-up lesson and stage 4, set further down, the hatch lesson.
    pro().tutoStat = 3;
    auto panel = openPanel();
    auto row = panel->row(1);
    const auto p = centreOf(row->mofuKyouka_button);
    pressAt(p);
    // Twelve frames are about 500 ms, by which time an ordinary hold has bought two levels. Here
    // the level moves only on the release.
    h.step(12);
    EXPECT_EQ(pro().getNiwatoriLevels[1], 1) << "no repeat in the level-up lesson";
    releaseAt(p);
    EXPECT_EQ(pro().getNiwatoriLevels[1], 2);
    s->closeKyoukaNiwatoriPop();
    h.step(2);

    // Changed while no panel is open, so the next one is built under the hatch lesson.
    pro().tutoStat = 4;
    panel = openPanel();
    tapOn(panel->row(1)->mofuKyouka_button);
    EXPECT_EQ(pro().getNiwatoriLevels[1], 2) << "the hatch lesson buys no level";
}

TEST_F(UpgradeTest, TheLevelUpLessonClosesThePanel25FramesAfterLevel5) {
    pro().money = 1e30;
    pro().tutoStat = 3;
    // One level short of 5, so a single tap reaches the level that ends the lesson.
    pro().getNiwatoriLevels[1] = 4;
    auto panel = openPanel();
    EXPECT_TRUE(s->tut_yubi_2->visible());
    tapOn(panel->row(1)->mofuKyouka_button);
    ASSERT_EQ(pro().getNiwatoriLevels[1], 5);
    int frames = 0;
    // The panel counts as closed when the scene no longer has it or when its stat has dropped to
    // 0. The cap of 60 turns a panel that stays open into a failed count instead of an endless
    // loop.
    while (s->isOpen(PopField::kyoukaNiwatoriPop) && panel->stat > 0 && frames < 60) {
        h.step();
        ++frames;
    }
    EXPECT_EQ(frames, 25);
    EXPECT_EQ(s->tutoKyoukaStat, 5);
    EXPECT_FALSE(s->tut_yubi_2->visible());
    EXPECT_FALSE(s->main_button_batsu->visible());
}

TEST_F(UpgradeTest, TheRankUpGateOffersTheRankUpEvenWithoutMoney) {
    // Level 49 at rank 1 is the last step before level 50, which needs rank 2, so the row swaps
    // its level button for the rank-up button. With money at 0 that button still works: the price
    // is judged in the confirmation, not in the row.
    pro().getNiwatoriLevels[1] = 49;
    pro().money = 0;
    auto panel = openPanel();
    auto row = panel->row(1);
    EXPECT_EQ(row->state(), Row::State::RankUpDue);
    EXPECT_TRUE(row->mofuKyouka_button_rank->visible());
    EXPECT_TRUE(row->mofuKyouka_button_rank->mouseEnabled());
    EXPECT_FALSE(row->mofuKyouka_button->visible());
    EXPECT_FALSE(row->pop_button_gray->visible());
    EXPECT_NE(row->niwatori_rank_up_text->htmlText().find("DD553E"), std::string::npos);

    // Read at level 49, so this is the price of the rank-up itself. Paying exactly this sum must
    // leave 0.
    const double cost = pro().getNiwatoriCost(1);
    // One short of the price, then exactly the price. The short round closes its confirmation and
    // waits so that the next tap can open a new one; the second round leaves its confirmation open
    // for the purchase after the loop.
    for (double money : {cost - 1, cost}) {
        SCOPED_TRACE(money);
        pro().money = money;
        tapOn(row->mofuKyouka_button_rank);
        h.step();
        auto confirm = s->popupAs<RankupKakuninPop>(PopField::rankupKakuninPop);
        ASSERT_TRUE(confirm);
        EXPECT_EQ(confirm->part("_mc/rankup_button")->visible(), money >= cost);
        EXPECT_EQ(confirm->part("_mc/rankup_button_off")->visible(), money < cost);
        EXPECT_EQ(confirm->part("_mc/pop_icon_nodiya")->visible(), money < cost);
        if (money < cost) {
            confirm->closePop();
            h.step(20);
        }
    }
    h.step(10);
    tapOn(s->popup(PopField::rankupKakuninPop)->part("_mc/rankup_button"));
    h.step();
    EXPECT_EQ(pro().getNiwatoriRanks[1], 2);
    EXPECT_EQ(pro().getNiwatoriLevels[1], 50);
    EXPECT_EQ(pro().money, 0);
    auto reveal = s->popupAs<RankupPop>(PopField::rankupPop);
    ASSERT_TRUE(reveal);
    EXPECT_FALSE(reveal->part("rankup_star/rankmax")->visible());
    EXPECT_EQ(row->niwatori_rank_text->text(), "2") << "the row redrawn by the confirmation's close";
    EXPECT_FALSE(reveal->part("share_button")->visible());
}

TEST_F(UpgradeTest, RankTwentyAtLevel999RanksUpToTheLastRank) {
    // The last gate: the rank-up adds one to both numbers, giving level 1000 and rank 21. Nothing
    // lies beyond, so the row shows no further price and its level button goes dead.
    pro().getNiwatoriLevels[1] = 999;
    pro().getNiwatoriRanks[1] = 20;
    pro().money = pro().getNiwatoriCost(1);
    auto panel = openPanel();
    tapOn(panel->row(1)->mofuKyouka_button_rank);
    h.step(10);
    tapOn(s->popup(PopField::rankupKakuninPop)->part("_mc/rankup_button"));
    h.step();
    EXPECT_EQ(pro().getNiwatoriRanks[1], 21);
    EXPECT_EQ(pro().getNiwatoriLevels[1], 1000);
    auto reveal = s->popupAs<RankupPop>(PopField::rankupPop);
    ASSERT_TRUE(reveal);
    EXPECT_TRUE(reveal->part("rankup_star/rankmax")->visible());
    h.step();
    auto row = panel->row(1);
    EXPECT_EQ(row->niwatori_lv_text->text(), "Lv.MAX");
    EXPECT_EQ(row->niwatori_kyouka_money_text->text(), "----");
    EXPECT_FALSE(row->mofuKyouka_button->mouseEnabled());
}

TEST_F(UpgradeTest, MoneySpentAfterTheRankUpConfirmationOpenedIsNotTakenTwice) {
    pro().getNiwatoriLevels[1] = 49;
    const double cost = pro().getNiwatoriCost(1);
    // Exactly the price, so the confirmation opens with its rank-up button live.
    pro().money = cost;
    auto panel = openPanel();
    tapOn(panel->row(1)->mofuKyouka_button_rank);
    h.step(10);
    // The button on screen was laid out for a price that could be paid, so the refusal has to come
    // from a second check at the tap. Without it the money would fall to -1.
    pro().money = cost - 1;
    tapOn(s->popup(PopField::rankupKakuninPop)->part("_mc/rankup_button"));
    h.step();
    EXPECT_EQ(pro().getNiwatoriRanks[1], 1);
    EXPECT_EQ(pro().money, cost - 1);
    EXPECT_FALSE(s->isOpen(PopField::rankupPop));
}

TEST_F(UpgradeTest, AHatchWithExactlyThePriceLeavesNothingAndOwnsTheKind) {
    ownChickens(2, 1);
    // The boundary case: having the price exactly must be enough.
    pro().money = price(3);
    auto panel = openPanel();
    tapOn(panel->row(3)->mofuKyouka_button_umidasu);
    h.step();
    auto confirm = s->popupAs<KyoukaKaihatsuKakuninPop>(PopField::kyoukaKaihatusKakuninPop);
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->part("_mc/pop_button_umidasu")->visible());
    h.step(10);
    // Paying turns kind 3 from status 1 into status 2 and starts it at level 1 and rank 1, the
    // same values the fixture writes for an owned chicken.
    tapOn(confirm->part("_mc/pop_button_umidasu"));
    h.step();
    EXPECT_EQ(pro().money, 0);
    EXPECT_EQ(pro().getNiwatoriStats[3], 2);
    EXPECT_EQ(pro().getNiwatoriLevels[3], 1);
    EXPECT_EQ(pro().getNiwatoriRanks[3], 1);
    EXPECT_TRUE(s->isOpen(PopField::kyoukaNewMofuPop));
    // The row behind the reveal gets one more frame to be redrawn as owned.
    h.step();
    EXPECT_EQ(panel->row(3)->state(), Row::State::Owned);
}

// A host that records what the panel asks of it, in place of the scene.
struct RecordingHost : PopHost {
    // Requests in the order they arrive, each with its kind's number where it has one, so a single
    // comparison shows which were made, how often and for what.
    std::vector<std::string> calls;
    std::shared_ptr<rt::DisplayObject> finger = std::make_shared<rt::Sprite>(), backdrop = std::make_shared<rt::Sprite>();
    void openKyoukaKaihatsuKakuninPop(int no) override { calls.push_back("hatch " + std::to_string(no)); }
    void openKyoukaRewardKaihatsuKakuninPop(int no) override { calls.push_back("reward hatch " + std::to_string(no)); }
    void openRankupKakuninPop(int no, std::function<void()>) override { calls.push_back("rank-up " + std::to_string(no)); }
    void closeKyoukaNiwatoriPop() override { calls.push_back("close"); }
    // Only the hatch lesson has a pointer here; asking for another lesson gives an empty pair.
    LessonPointer lessonPointer(Lesson lesson) const override {
        return lesson == Lesson::Hatch ? LessonPointer{finger, backdrop} : LessonPointer{};
    }
    void endLevelUpLesson() override { calls.push_back("lesson over"); }
    // The overrides from here on do nothing and leave no record, so a call to one of them would
    // not show in the list.
    bool isSkillKaihatsuKakuninPopOpen() const override { return false; }
    void openSkillKaihatsuKakuninPop() override {}
    void closeItemNiwatoriPop() override {}
    void openItemUsedPop(int) override {}
    void reloadScene() override {}
};

TEST_F(UpgradeTest, ThePanelAsksItsHostForTheConfirmationAndTheLessonPointer) {
    ownChickens(2, 1);
    pro().money = price(3);
    pro().tutoStat = 4;
    auto host = std::make_shared<RecordingHost>();
    // Built and started by hand with its own host, not through the scene's opener. The scene
    // therefore does not manage it, and the test has to delete and remove it at the end.
    auto panel = KyoukaNiwatoriPop::create(h.main().context, host);
    s->addChild(panel);
    panel->startPop();
    EXPECT_TRUE(host->finger->visible() && host->backdrop->visible()) << "the hatch lesson shows the host's pointer";
    h.step(4);
    tapOn(panel->row(3)->mofuKyouka_button_umidasu);
    // The tap leaves its request in the row's buttonFlg, and this pass turns it into the host
    // call. Running the pass directly avoids stepping a whole frame of the scene.
    panel->play_loop();
    EXPECT_EQ(host->calls, std::vector<std::string>{"hatch 3"});
    EXPECT_FALSE(host->finger->visible()) << "the tap ends the pointer's lesson";
    EXPECT_EQ(pro().getNiwatoriNo, 3);
    // Drops the test's reference. The tap's flag is then raised again by hand, and the pass has to
    // notice that the host has gone and carry on without it.
    host.reset();
    panel->row(3)->buttonFlg = Row::BUTTON_FLG_UMIDASU;
    panel->play_loop();  // a host that is gone is not called
    panel->_delete();
    s->removeChild(panel);
}

TEST_F(UpgradeTest, AConfirmationRefusesWhenTheMoneyWentMeanwhileAndHatchesOnlyItsOwnKind) {
    ownChickens(2, 2);
    // Enough for both hatches, so a lack of money cannot be the reason that kind 4 stays an egg.
    pro().money = price(3) + price(4);
    auto panel = openPanel();
    tapOn(panel->row(3)->mofuKyouka_button_umidasu);
    h.step();
    auto confirm = s->popupAs<KyoukaKaihatsuKakuninPop>(PopField::kyoukaKaihatusKakuninPop);
    ASSERT_TRUE(confirm);
    // The hand-over field moves on to another kind; a second opener while one is open does nothing.
    pro().getNiwatoriNo = 4;
    s->openKyoukaKaihatsuKakuninPop(4);
    EXPECT_EQ(s->popup(PopField::kyoukaKaihatusKakuninPop), confirm);
    h.step(10);
    tapOn(confirm->part("_mc/pop_button_umidasu"));
    h.step();
    EXPECT_EQ(pro().getNiwatoriStats[3], 2) << "the confirmation hatches the kind it shows";
    EXPECT_EQ(pro().getNiwatoriStats[4], 1);
    h.step(20);
    // Closing the reveal brings up a fresh panel, which is why the pointer is looked up again
    // below.
    s->popup(PopField::kyoukaNewMofuPop)->closePop();
    h.step(3);

    // Money spent on levels while a confirmation is open: the hatch is refused, nothing paid.
    panel = s->popupAs<KyoukaNiwatoriPop>(PopField::kyoukaNiwatoriPop);
    ASSERT_TRUE(panel);
    h.step(4);
    tapOn(panel->row(4)->mofuKyouka_button_umidasu);
    h.step(10);
    confirm = s->popupAs<KyoukaKaihatsuKakuninPop>(PopField::kyoukaKaihatusKakuninPop);
    ASSERT_TRUE(confirm);
    // The confirmation was opened with the full price at hand, so its button is live although the
    // sum is now one short.
    pro().money = price(4) - 1;
    tapOn(confirm->part("_mc/pop_button_umidasu"));
    h.step();
    EXPECT_EQ(pro().getNiwatoriStats[4], 1);
    EXPECT_EQ(pro().money, price(4) - 1);
    EXPECT_FALSE(s->isOpen(PopField::kyoukaNewMofuPop));
}

TEST_F(UpgradeTest, ClosingThePanelClosesItsConfirmations) {
    ownChickens(1, 1);
    pro().money = price(2);
    auto panel = openPanel();
    tapOn(panel->row(2)->mofuKyouka_button_umidasu);
    h.step(10);
    auto confirm = s->popup(PopField::kyoukaKaihatusKakuninPop);
    ASSERT_TRUE(confirm);
    s->closeKyoukaNiwatoriPop();
    // The confirmation starts to close within the same call, yet its button can still be aimed at.
    // The money is there too, so the egg stays an egg only because a closing popup ignores the
    // tap.
    EXPECT_TRUE(confirm->closing());
    tapOn(confirm->part("_mc/pop_button_umidasu"));
    h.step(20);
    EXPECT_EQ(pro().getNiwatoriStats[2], 1);
}

// The footer's lesson fingers point at their buttons without covering the buttons' labels (強化, バッジ).
TEST_F(UpgradeTest, TheFooterFingersLeaveTheLabelsOfTheirButtonsToRead) {
    const std::pair<std::shared_ptr<rt::DisplayObject>, std::shared_ptr<rt::DisplayObject>> cases[] = {
        {s->tut_yubi_kyouka, s->main_button_mother},
        {s->tut_yubi_badge, s->main_button_badge},
        {s->tut_yubi_2_badge, s->main_button_badge},
    };
    for (const auto& [finger, button] : cases) {
        ASSERT_TRUE(finger && button);
        SCOPED_TRACE(finger->name());
        auto caption = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(button)->getChildByName("caption");
        ASSERT_TRUE(caption);
        const rt::Rectangle label = caption->getBounds(nullptr), hand = finger->getBounds(nullptr);
        EXPECT_FALSE(label.intersects(hand)) << "the finger covers the label";
        // A finger's local origin is its tip, so this is the spot a player would touch. The hit
        // test may return a child of the button or something lying over it: climbing the parents
        // reaches the button in the first case and ends in null in the second.
        auto reached = rt::hit::findTarget(h.runtime().stage(), finger->localToGlobal({0, 0}));
        while (reached && reached != button) reached = reached->parent();
        EXPECT_EQ(reached, button) << "a finger on the tip reaches the button";
    }
}

// Each lesson's shading darkens the whole screen but the control its finger points at, and takes no
// taps: a finger on the tip reaches the control through the hit test.
TEST_F(UpgradeTest, ALessonShadesEverythingButTheControlItsFingerPointsAt) {
    // The objects are handed out by functions because the panel and its rows exist only after open
    // has run.
    struct Case {
        const char* lesson;
        std::function<void()> open;
        std::function<std::shared_ptr<rt::DisplayObject>()> dim, finger, control;
    };
    // Filled by the level-up and hatch cases. It is empty during the first case, which opens no
    // panel, hence the test before the close at the end of the loop.
    std::shared_ptr<KyoukaNiwatoriPop> panel;
    const Case cases[] = {
        {"the upgrade button",
         [&] {
             s->showStoryControl(StoryControl::TutBgKyouka, true);
             s->showStoryControl(StoryControl::TutYubiKyouka, true);
         },
         [&] { return s->tut_bg_kyouka; }, [&] { return s->tut_yubi_kyouka; }, [&] { return s->main_button_mother; }},
        {"the level-up",
         [&] {
             pro().tutoStat = 3;
             panel = openPanel();
         },
         [&] { return s->tut_bg_2; }, [&] { return s->tut_yubi_2; },
         [&] { return std::static_pointer_cast<rt::DisplayObject>(panel->row(1)->mofuKyouka_button); }},
        {"the first hatch",
         [&] {
             ownChickens(1, 1);
             pro().tutoStat = 4;
             panel = openPanel();
         },
         [&] { return s->tut_bg; }, [&] { return s->tut_yubi; },
         [&] { return std::static_pointer_cast<rt::DisplayObject>(panel->row(2)->mofuKyouka_button_umidasu); }},
    };
    pro().money = 1e30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lesson);
        c.open();
        h.step(12);  // the panel grown in
        const auto dim = c.dim(), finger = c.finger(), control = c.control();
        ASSERT_TRUE(dim && finger && control);
        ASSERT_TRUE(dim->visible() && finger->visible());
        const rt::Rectangle b = control->getBounds(nullptr);
        // Checks a stage point against the shading's drawn shape, so the gap left for the control
        // counts as not shaded.
        const auto shaded = [&](double x, double y) { return rt::hit::onShape(*dim, {x, y}, true); };
        // The centre and two opposite corners, 3 px in, show that the gap covers the control.
        for (rt::Point p : {b.center(), rt::Point{b.x + 3, b.y + 3}, rt::Point{b.right() - 3, b.bottom() - 3}})
            EXPECT_FALSE(shaded(p.x, p.y)) << "the control is bright at " << p.x << ", " << p.y;
        // Points near the four corners of the 640 by 1120 stage, one at the right edge, and four
        // lying 16 px outside the middle of each side of the control, so the gap cannot be much
        // larger than the control. For a control starting at x = 10 the left point would be at -6,
        // off the stage, and is skipped.
        for (rt::Point p : {rt::Point{4, 4}, rt::Point{636, 4}, rt::Point{4, 1116}, rt::Point{636, 1116}, rt::Point{636, 600},
                            rt::Point{b.center().x, b.y - 16}, rt::Point{b.center().x, b.bottom() + 16},
                            rt::Point{b.x - 16, b.center().y}, rt::Point{b.right() + 16, b.center().y}})
            if (p.x >= 0 && p.x < 640) {
                EXPECT_TRUE(shaded(p.x, p.y)) << "shaded at " << p.x << ", " << p.y;
            }
        auto reached = rt::hit::findTarget(h.runtime().stage(), finger->localToGlobal({0, 0}));
        while (reached && reached != control) reached = reached->parent();
        EXPECT_EQ(reached, control) << "a finger on the tip reaches the control";
        // Only the first case shows these two, but hiding them every time keeps its shading out of
        // the next case.
        s->showStoryControl(StoryControl::TutBgKyouka, false);
        s->showStoryControl(StoryControl::TutYubiKyouka, false);
        if (panel) s->closeKyoukaNiwatoriPop();
        h.step(12);
    }
    // The level-up lesson's finger, tapped, buys the level.
    pro().tutoStat = 3;
    ownChickens(1, 0);
    panel = openPanel();
    h.step(12);
    // The touch goes to the fingertip and not to the button's own centre, so it has to pass
    // through both the finger and the shading.
    const rt::Point tip = s->tut_yubi_2->localToGlobal({0, 0});
    pressAt(tip);
    releaseAt(tip);
    EXPECT_EQ(pro().getNiwatoriLevels[1], 2);
}

TEST_F(UpgradeTest, TheRevealWakesAtFrame174AndItsCloseEndsTheFirstHatchLesson) {
    ownChickens(1, 1);
    pro().money = price(2);
    pro().tutoStat = 4;
    auto panel = openPanel();
    EXPECT_TRUE(s->tut_yubi->visible());
    // Takes x from the finger and y from the button, so this checks only that the hand stands
    // within the button's width, not how high it is.
    const auto button = panel->row(2)->mofuKyouka_button_umidasu->getBounds(nullptr);
    const auto finger = s->tut_yubi->getBounds(nullptr);
    EXPECT_TRUE(button.contains(finger.center().x, button.center().y)) << "the finger points at the hatch button";
    tapOn(panel->row(2)->mofuKyouka_button_umidasu);
    h.step(10);
    auto confirm = s->popup(PopField::kyoukaKaihatusKakuninPop);
    tapOn(confirm->part("_mc/closeBtn"));
    h.step();
    EXPECT_FALSE(confirm->closing()) << "the lesson's hatch cannot be declined";
    tapOn(confirm->part("_mc/pop_button_umidasu"));
    h.step();
    auto reveal = s->popupAs<KyoukaNewMofuPop>(PopField::kyoukaNewMofuPop);
    ASSERT_TRUE(reveal);
    EXPECT_EQ(pro().tutoStat, 5);
    while (reveal->currentFrame() < 170) h.step();
    // At frame 170 neither button may react yet. The taps made from frame 175 on are the first
    // that count.
    tapOn(h.find("closeBtn"));
    tapOn(reveal->part("share_button"));
    h.step();
    EXPECT_FALSE(reveal->closing());
    EXPECT_FALSE(s->isOpen(PopField::sharePop));
    while (reveal->currentFrame() < 175) h.step();
    // Emptied just before the tap, so a tag found afterwards can only come from this close.
    h.scenes().currentInterEventTag.reset();
    tapOn(reveal->part("closeBtn"));
    h.step();
    EXPECT_TRUE(reveal->closing());
    EXPECT_EQ(s->tutoKyoukaStat, 5);
    // A panel may remain in its slot while it closes, so one whose stat is no longer above 0
    // counts as gone as well.
    EXPECT_FALSE(s->isOpen(PopField::kyoukaNiwatoriPop) && s->popup(PopField::kyoukaNiwatoriPop)->stat > 0);
    EXPECT_FALSE(h.scenes().currentInterEventTag.has_value());
    EXPECT_TRUE(pro().newNiwatoriSpawnFlg);
    EXPECT_EQ(pro().newNiwatoriSpawnCount, 0);
}

TEST_F(UpgradeTest, LaterRevealsReopenThePanelAskForTheInterstitialAndShare) {
    // Three chickens are already owned, so hatching kind 4 is an ordinary hatch, and its reveal
    // leads back to the panel instead of ending a lesson.
    ownChickens(3, 1);
    pro().selectFieldKey = 3;
    pro().selectAreaKey = 2;  // no news report airs here to cover the reveal
    ASSERT_TRUE(VideoSim(h).waitStarted());
    pro().money = price(4);
    auto panel = openPanel();
    tapOn(panel->row(4)->mofuKyouka_button_umidasu);
    h.step(10);
    tapOn(s->popup(PopField::kyoukaKaihatusKakuninPop)->part("_mc/pop_button_umidasu"));
    h.step();
    auto reveal = s->popupAs<KyoukaNewMofuPop>(PopField::kyoukaNewMofuPop);
    ASSERT_TRUE(reveal);
    while (reveal->currentFrame() < 176) h.step();
    tapOn(reveal->part("share_button"));
    h.step();
    auto share = s->popupAs<SharePop>(PopField::sharePop);
    ASSERT_TRUE(share);
    EXPECT_EQ(share->shareMode, SharePop::SHARE_TAG_NIWATORI);
    EXPECT_EQ(share->shareString, SharePop::occasionLine(*h.main().context, 3, 4));
    share->closePop();
    h.step(8);
    EXPECT_FALSE(s->isOpen(PopField::sharePop));
    h.scenes().currentInterEventTag.reset();
    tapOn(reveal->part("closeBtn"));
    h.step();
    auto fresh = s->popupAs<KyoukaNiwatoriPop>(PopField::kyoukaNiwatoriPop);
    ASSERT_TRUE(fresh);
    // The test still holds the old panel, so its address cannot have been reused and unequal
    // pointers do mean a new object.
    EXPECT_NE(fresh, panel);
    EXPECT_GT(fresh->stat, 0);
    EXPECT_EQ(fresh->average, pro().getAllAttack()) << "the new kind counts in the fresh header";
    EXPECT_EQ(h.scenes().currentInterEventTag, std::optional<std::string>("newMofu"));
}

TEST_F(UpgradeTest, TheShareMessageAndPicture) {
    const std::string name = pro().dataTables->getNiwatoriDataName(7);
    const std::string link = "https://" + h.main().domain + "/bk-mofu";
    EXPECT_EQ(SharePop::occasionLine(*h.main().context, 3, 7), "ニワトリ生まれた\u3000No.7「" + name + "」");
    EXPECT_EQ(SharePop::composeMessage(*h.main().context, SharePop::occasionLine(*h.main().context, 3, 7)),
              "モフランド\nアプリ→" + link + "\nニワトリ生まれた\u3000No.7「" + name + "」\n#モフランド");
    // The first @ becomes a line break and later ones stay as text, so a@b@c gives the lines a and
    // b@c.
    EXPECT_EQ(SharePop::composeMessage(*h.main().context, "a@b@c"), "モフランド\nアプリ→" + link + "\na\nb@c\n#モフランド");
    EXPECT_EQ(SharePop::occasionLine(*h.main().context, 1, 0), "現在プレイ中！");
    pro().kanemochiKnockOutCount = 0;
    EXPECT_EQ(SharePop::occasionLine(*h.main().context, 8, 0), "金持ちを0人倒したよ！");
    EXPECT_EQ(SharePop::bubbleFrame(0), 1);
    EXPECT_EQ(SharePop::bubbleFrame(10), 5);

    s->navigation().openSharePop(SharePop::SHARE_TAG_NIWATORI, true, 7);
    auto share = s->popupAs<SharePop>(PopField::sharePop);
    ASSERT_TRUE(share && share->shareBitmapData);
    EXPECT_EQ(share->shareBitmapData->width(), 480);
    EXPECT_EQ(share->shareBitmapData->height(), 300);
    // A request made while the share popup is open is dropped: the popup stays the same object and
    // keeps the first call's mode.
    s->navigation().openSharePop(SharePop::SHARE_TAG_MENU, false);
    EXPECT_EQ(s->popup(PopField::sharePop), share);
    EXPECT_EQ(share->shareMode, SharePop::SHARE_TAG_NIWATORI);
    h.step(10);
    tapOn(share->part("_mc/shareBtn"));
    h.step();
    ASSERT_FALSE(h.shareSheet().shared().empty());
    // What reached the share sheet must match the popup, with a picture of the same size and the
    // same message.
    const auto& kept = h.shareSheet().shared().back();
    ASSERT_TRUE(kept.picture);
    EXPECT_EQ(kept.picture->width, share->shareBitmapData->width());
    EXPECT_EQ(kept.picture->height, share->shareBitmapData->height());
    EXPECT_EQ(kept.text, share->shareMessage);
    EXPECT_GE(h.log().find("この端末はサポートされていません。"), 0);
    EXPECT_FALSE(share->closing());
    // This desktop has no share sheet: its notice comes over the share popup and goes first.
    auto notice = s->popup(PopField::deviceNoticePop);
    ASSERT_TRUE(notice);
    ASSERT_TRUE(h.tapWhenReady(*notice, "_mc/closeBtn"));
    h.step(12);
    auto& ads = *h.main().adManager;
    EXPECT_FALSE(ads.isShownRectan()) << "the share popup takes the rectangle away";
    // Read while the rectangle is hidden and compared once it is back: hiding it must not lose its
    // place.
    const auto slot = ads.mrecCenterPoint();
    tapOn(share->part("_mc/closeBtn"));
    h.step(10);
    EXPECT_FALSE(s->isOpen(PopField::sharePop));
    EXPECT_TRUE(ads.isShownRectan()) << "the reveal's rectangle comes back";
    EXPECT_EQ(ads.mrecCenterPoint().x, slot.x);
    EXPECT_EQ(ads.mrecCenterPoint().y, slot.y) << "in the reveal's slot";
}

TEST_F(UpgradeTest, TheCertificateIsDatedAndNeverBringsTheRectangleBack) {
    const auto today = h.runtime().clock().localNow();
    s->navigation().openShare2Pop(SharePop::SHARE_TAG_COMPLETE, true, 5);
    auto share = s->popupAs<Share2Pop>(PopField::share2Pop);
    ASSERT_TRUE(share && share->shareBitmapData);
    EXPECT_EQ(share->shareBitmapData->width(), 477);
    EXPECT_EQ(share->shareBitmapData->height(), 639);
    EXPECT_EQ(share->shareString, "モフランドが完成したよ！");
    // The digit fields are numbered from the right, so month_2 holds the tens and month_1 the
    // units. Joined in that order, March reads 03.
    auto field = [&](const char* name) { return share->partAs<rt::TextField>(std::string("_mc/pictureMC/") + name)->text(); };
    EXPECT_EQ(field("month_2") + field("month_1"), (today.month < 10 ? "0" : "") + std::to_string(today.month));
    EXPECT_EQ(field("date_2") + field("date_1"), (today.day < 10 ? "0" : "") + std::to_string(today.day));
    EXPECT_EQ(field("year_4") + field("year_3") + field("year_2") + field("year_1"), std::to_string(today.year));
    h.step(10);
    auto& ads = *h.main().adManager;
    tapOn(share->part("_mc/closeBtn"));
    h.step(10);
    EXPECT_FALSE(s->isOpen(PopField::share2Pop));
    EXPECT_FALSE(ads.isShownRectan());
}

TEST_F(UpgradeTest, TheDormantVideoHatchIsFreeAndAFailedVideoShowsTheNotice) {
    ownChickens(1, 1);
    pro().money = 0;
    VideoSim video{h};
    // The failed round comes first because it leaves the confirmation open and the egg unhatched;
    // the finished round then hatches the same egg.
    for (const char* result : {"failed", "finished"}) {
        SCOPED_TRACE(result);
        ASSERT_TRUE(video.waitRewardedReady());
        s->openKyoukaRewardKaihatsuKakuninPop(2);
        h.step(10);
        tapOn(s->popup(PopField::kyoukaRewardKaihatsuKakuninPop)->part("_mc/pop_button_umidasu"));
        h.step();
        // The simulated result decides the outcome. Money is 0 throughout, so the hatch at the end
        // shows that no price was asked.
        ASSERT_TRUE(video.end(result));
        h.step();
        if (std::string(result) == "failed") {
            ASSERT_TRUE(s->isOpen(PopField::noAdPop));
            EXPECT_TRUE(s->isOpen(PopField::kyoukaRewardKaihatsuKakuninPop));
            s->popup(PopField::noAdPop)->closePop();
            h.step(20);
        }
    }
    EXPECT_EQ(pro().getNiwatoriStats[2], 2);
    EXPECT_EQ(pro().money, 0);
    EXPECT_TRUE(s->isOpen(PopField::kyoukaNewMofuPop));
}

TEST_F(UpgradeTest, TheEggCracksAndTheChickenFlapsOnItsFrames) {
    ownChickens(1, 1);
    pro().money = price(2);
    auto panel = openPanel();
    tapOn(panel->row(2)->mofuKyouka_button_umidasu);
    h.step(10);
    tapOn(s->popup(PopField::kyoukaKaihatusKakuninPop)->part("_mc/pop_button_umidasu"));
    h.step();
    auto reveal = s->popupAs<KyoukaNewMofuPop>(PopField::kyoukaNewMofuPop);
    ASSERT_TRUE(reveal);
    // The expected pictures are taken from the shared bitmap store by kind and element. The frame
    // only moves forward, so new checks have to be added in ascending frame order.
    auto& bmp = *h.main().bitmapDataMaster;
    while (reveal->currentFrame() < 77) h.step();
    EXPECT_EQ(reveal->shownEgg(), bmp.getNiwatoriBornElement(2, 2));
    while (reveal->currentFrame() < 93) h.step();
    EXPECT_EQ(reveal->shownChicken(), bmp.getNiwatoriElement(2));
    while (reveal->currentFrame() < 95) h.step();
    // Two frames after the plain picture the chicken has switched to its attack picture, while the
    // egg has gone from element 2 to 6.
    EXPECT_EQ(reveal->shownChicken(), bmp.getNiwatoriAttackElement(2, 1));
    EXPECT_EQ(reveal->shownEgg(), bmp.getNiwatoriBornElement(2, 6));
}

TEST_F(UpgradeTest, TheNewEggNoticeAsksForTheInterstitialOutsideTheFirstTown) {
    ASSERT_TRUE(VideoSim(h).waitStarted());
    for (int town : {1, 2}) {
        SCOPED_TRACE(town);
        pro().selectFieldKey = town;
        pro().selectAreaKey = 30;
        // Raised by hand so that the close can be seen to clear both.
        pro().cageOpenFlg = pro().cageStopFlg = true;
        s->upgrade().openNewEggPop(2);
        auto notice = s->popupAs<NewEggPop>(PopField::newEggPop);
        ASSERT_TRUE(notice);
        EXPECT_FALSE(s->checkGameSinkou());
        h.step(10);
        h.scenes().currentInterEventTag.reset();
        tapOn(notice->part("_mc/closeBtn"));
        h.step();
        EXPECT_TRUE(notice->closing());
        EXPECT_FALSE(pro().cageOpenFlg || pro().cageStopFlg);
        EXPECT_EQ(h.scenes().currentInterEventTag.has_value(), town == 2);
        // Closing does not hide the background at once; it stays until BACKGROUND_GONE_FRAME. The
        // loop that follows also ends when stat reaches 0, so a notice that finishes sooner cannot
        // hang the test.
        EXPECT_TRUE(notice->part("pop_background_1")->visible());
        while (notice->stat > 0 && notice->currentFrame() < NewEggPop::BACKGROUND_GONE_FRAME) h.step();
        h.step();
        EXPECT_FALSE(notice->part("pop_background_1")->visible());
        h.step(20);
        EXPECT_FALSE(s->isOpen(PopField::newEggPop));
        // Clears the tag left by town 2 or any later request, and lets the scene come to rest
        // before another round.
        h.scenes().currentInterEventTag.reset();
        h.settle();
    }
}

}  // namespace
}  // namespace mofu::test
